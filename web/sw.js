// Keeps the game's files so that a second visit starts without the network. The cache is named after the
// build: a new build's worker fills its own cache and drops the older ones. The sharper art sets (art/) are
// kept as the page first fetches them: a phone downloads only the set its screen needs. Score and report
// posts are not touched: they go to the network or fail there, and a failed post is not sent again.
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

function keepOnFirstUse(cache, request) {
  return fetch(request).then((response) => {
    if (response.ok) {
      cache.put(request, response.clone()).catch(() => {});
    }
    return response;
  });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) {
    return;
  }
  const art = url.pathname.startsWith(new URL('art/', self.registration.scope).pathname);
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, {ignoreSearch: true}).then((hit) => hit || (art ? keepOnFirstUse(cache, request)
                                                                        : fetch(request)))));
});
