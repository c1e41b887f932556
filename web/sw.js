// Keeps the game's files so that a second visit starts without the network. The cache is named after the
// build: a new build's worker fills its own cache and drops the older ones. Score and report posts are not
// touched: they go to the network, and the game sends them again later when they fail, as on the desktop.
const CACHE = 'brackwell-@BUILD_ID@';
const FILES = ['./', 'index.html', 'brackwell.js', 'brackwell.wasm', 'brackwell.data', 'manifest.webmanifest',
               'icon-256.png', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('brackwell-') && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, {ignoreSearch: true}).then((hit) => hit || fetch(request))));
});
