// The game's saves in the browser (linked with --pre-js, so it runs in the module's own scope, beside FS and
// IDBFS). Two jobs:
//
// One owner. Every tab holds a whole copy of the saves in memory and writes it all back, so two tabs at once
// would each overwrite the other's runs. Only the tab holding the Web Lock "brackwell-saves" loads and saves
// them. A tab that finds the lock taken asks the page to say that the game is open elsewhere; when the
// player chooses to play there, it says so on the BroadcastChannel "brackwell", the owner ends its game
// (which closes the database), saves, and lets the lock go; the new tab then loads what the old one saved.
//
// Saves that survive IndexedDB's failures. A failed save (the database closed or deleted under the page,
// the browser refusing a transaction) is logged and tried again later, with a growing pause; the database
// connection is dropped first, so that the next attempt opens it again and creates it when it is gone. The
// files in memory stay as they are, so the session's runs go into the new database whole.
Module.brackwellStorage = (function () {
  var LOCK = 'brackwell-saves';
  var TAKE = 'take';
  var TAKE_AFTER_RELOAD = 'brackwell-take-on-load';
  var CLAIM_ATTEMPTS = 6;
  var CLAIM_PAUSE_MS = 250;
  // A save that has not answered by then has failed (an exception inside IndexedDB's own callbacks ends it
  // without a word).
  var SAVE_TIMEOUT_MS = 8000;
  var FIRST_RETRY_MS = 500;
  var LONGEST_RETRY_MS = 30000;
  // A tab handing the game over waits for this many failed saves at most.
  var HAND_OVER_ATTEMPTS = 3;

  var state = {
    dir: null, owner: false, waiting: false, stopped: false, ready: false, dirty: false, saving: false,
    failures: 0, retryTimer: null, saves: 0, lastError: null
  };
  var release = null;
  var whenOwner = [];
  var flushed = [];
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('brackwell') : null;

  function tellPage(name) {
    if (typeof Module[name] === 'function') Module[name]();
  }

  function describe(error) {
    if (!error) return 'unknown error';
    if (error.name || error.message) return (error.name || 'Error') + ': ' + (error.message || '');
    return String(error);
  }

  // -- the owner ----------------------------------------------------------------------------------------
  function becomeOwner() {
    state.owner = true;
    tellPage('brackwellOwnsSaves');
    var waiting = whenOwner;
    whenOwner = [];
    waiting.forEach(function (f) { f(); });
  }

  function hold() {
    becomeOwner();
    return new Promise(function (resolve) { release = resolve; });
  }

  // Waits for the lock, which comes when the owner has handed the game over (or its tab is gone).
  function waitForLock() {
    if (state.waiting) return;
    state.waiting = true;
    navigator.locks.request(LOCK, function () {
      state.waiting = false;
      return hold();
    }).catch(function (e) {
      console.error('storage: cannot wait for the saves\' lock (' + describe(e) + ')');
    });
  }

  // A reloaded owner may find its old page still holding the lock for a moment: it asks a few times before
  // saying that the game is open elsewhere.
  function claim(attempt) {
    if (!(navigator.locks && navigator.locks.request)) {
      console.warn('storage: this browser cannot tell tabs apart (no Web Locks); a second tab may overwrite the saves');
      becomeOwner();
      return;
    }
    navigator.locks.request(LOCK, {ifAvailable: true}, function (lock) {
      if (lock) return hold();
      if (attempt < CLAIM_ATTEMPTS) {
        setTimeout(function () { claim(attempt + 1); }, CLAIM_PAUSE_MS);
      } else {
        console.info('storage: the game is open in another tab');
        tellPage('brackwellOpenElsewhere');
      }
      return undefined;
    }).catch(function (e) {
      console.error('storage: cannot ask for the saves\' lock (' + describe(e) + '); playing without it');
      becomeOwner();
    });
  }

  function handOver() {
    if (state.stopped) return;
    state.stopped = true;
    console.info('storage: another tab takes the game; saving and stopping here');
    // A game still loading has nothing to close: it never starts, as this tab no longer owns the saves.
    if (Module.calledRun && typeof Module._brackwell_stop === 'function') Module._brackwell_stop();
    flush(function () {
      state.owner = false;
      if (release) {
        release();
        release = null;
      }
      tellPage('brackwellOpenElsewhere');
    });
  }

  if (channel) {
    channel.onmessage = function (event) {
      if (event.data === TAKE && state.owner) handOver();
    };
  }

  // The player chose to play in this tab.
  function playHere() {
    if (state.stopped) {
      // This tab's game has ended: it starts again from the page, taking the game over as it loads.
      sessionStorage.setItem(TAKE_AFTER_RELOAD, '1');
      location.reload();
      return;
    }
    if (channel) channel.postMessage(TAKE);
    tellPage('brackwellWaitingForSaves');
    if (navigator.locks) waitForLock();
  }

  if (sessionStorage.getItem(TAKE_AFTER_RELOAD) && navigator.locks) {
    sessionStorage.removeItem(TAKE_AFTER_RELOAD);
    if (channel) channel.postMessage(TAKE);
    waitForLock();
  } else {
    claim(1);
  }

  // -- IndexedDB ----------------------------------------------------------------------------------------
  // A connection the browser closed (site data cleared, the database deleted) is forgotten at once.
  function forget(reason) {
    var db = IDBFS.dbs[state.dir];
    if (!db) return;
    delete IDBFS.dbs[state.dir];
    try { db.close(); } catch (e) {}
    console.warn('storage: the IndexedDB connection is gone (' + reason + '); the next save opens it again');
  }

  // IDBFS takes a failed read of the stored set for an empty answer when the failure has no error object,
  // and then throws inside IndexedDB's callback: such a failure is turned into an error here.
  function guardIdbfs() {
    var getDB = IDBFS.getDB;
    IDBFS.getDB = function (name, callback) {
      getDB(name, function (error, db) {
        if (db && !db.brackwellWatched) {
          db.brackwellWatched = true;
          db.addEventListener('close', function () {
            if (IDBFS.dbs[name] === db) forget('closed by the browser');
          });
          db.addEventListener('versionchange', function () {
            if (IDBFS.dbs[name] === db) forget('deleted or upgraded elsewhere');
          });
        }
        callback(error, db);
      });
    };
    var getRemoteSet = IDBFS.getRemoteSet;
    IDBFS.getRemoteSet = function (mount, callback) {
      getRemoteSet(mount, function (error, remote) {
        if (!error && !(remote && remote.entries)) error = new Error('IndexedDB failed to list the stored files');
        callback(error, remote);
      });
    };
  }

  // FS.syncfs with every way of failing turned into one answer: an error, a throw, or no answer at all.
  function sync(populate, done) {
    var finished = false;
    var timer = setTimeout(function () {
      finish(new Error('no answer from IndexedDB in ' + SAVE_TIMEOUT_MS + ' ms'));
    }, SAVE_TIMEOUT_MS);
    function finish(error) {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      if (error) forget(describe(error));
      done(error);
    }
    try {
      FS.syncfs(populate, function (error) { finish(error); });
    } catch (e) {
      finish(e);
    }
  }

  function lasting(path) {
    return typeof path === 'string' && path.indexOf(state.dir + '/') === 0 && !/[.]log([.][0-9]+)?$/.test(path);
  }

  function watchWrites() {
    var wrap = function (name, pathOf) {
      var original = FS[name];
      FS[name] = function () {
        var result = original.apply(FS, arguments);
        try {
          if (lasting(pathOf.apply(null, arguments))) state.dirty = true;
        } catch (e) {}
        return result;
      };
    };
    wrap('write', function (stream) { return stream.path; });
    wrap('rename', function (from, to) { return lasting(from) ? from : to; });
    wrap('unlink', function (path) { return path; });
    wrap('truncate', function (path) { return typeof path === 'string' ? path : null; });
    wrap('ftruncate', function (fd) { return FS.getStream(fd) ? FS.getStream(fd).path : null; });
  }

  function mount(dir) {
    state.dir = dir;
    watchWrites();
    guardIdbfs();
    var load = function () {
      try {
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
      } catch (e) {
        console.error('storage: cannot mount IndexedDB at ' + dir + ': ' + describe(e));
        state.ready = true;
        return;
      }
      sync(true, function (error) {
        if (error) console.error('storage: cannot load the saved files: ' + describe(error));
        state.ready = true;
      });
      // Browser storage may be cleared under pressure unless the page is granted persistence.
      if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().then(function (granted) {
          if (!granted) console.warn('storage: not persistent; the browser may evict the saved game');
        }).catch(function () {});
      }
    };
    if (state.owner) load();
    else whenOwner.push(load);
    window.addEventListener('pagehide', function () { save(); });
  }

  function settle() {
    if (state.dirty || state.saving) return;
    var waiting = flushed;
    flushed = [];
    waiting.forEach(function (f) { f(); });
  }

  // Saves what changed since the last save; a change made during a save is saved after it.
  function save() {
    if (!state.ready || !state.owner || !state.dirty || state.saving || state.retryTimer !== null) return;
    state.dirty = false;
    state.saving = true;
    sync(false, function (error) {
      state.saving = false;
      if (error) {
        state.dirty = true;
        state.failures++;
        state.lastError = describe(error);
        var wait = Math.min(LONGEST_RETRY_MS, FIRST_RETRY_MS * Math.pow(2, state.failures - 1));
        console.error('storage: cannot save to IndexedDB (' + state.lastError + '); trying again in ' + wait + ' ms');
        // The retry needs no frame: a hidden tab gets none.
        state.retryTimer = setTimeout(function () {
          state.retryTimer = null;
          save();
        }, wait);
        if (state.stopped && state.failures >= HAND_OVER_ATTEMPTS) {
          console.error('storage: handing the game over without its last save');
          state.dirty = false;
        }
      } else {
        if (state.failures > 0) {
          console.info('storage: saved to IndexedDB again after ' + state.failures + ' failed attempts');
        }
        state.failures = 0;
        state.saves++;
        if (state.dirty) save();
      }
      settle();
    });
  }

  // Calls `done` once everything written so far is saved.
  function flush(done) {
    flushed.push(done);
    save();
    settle();
  }

  return {state: state, mount: mount, save: save, flush: flush, playHere: playHere};
})();
