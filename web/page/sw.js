// The offline copy: every file of the game is cached at the first visit and served from the cache
// afterwards, so the game plays without a network. The cache's name changes with each build
// (web.sh writes it in), and the old copy goes when the new one is in place.
var CACHE = 'updraft-@BUILD@';
var FILES = ['./', 'index.html', 'updraft-page.js', 'updraft.js', 'updraft.wasm', 'updraft.data',
             'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (c) { return c.addAll(FILES); }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('updraft-') === 0 && n !== CACHE; })
                            .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page and its files: the cached copy, ignoring the query (it carries the game's flags).
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (c) {
    return c.match(event.request, {ignoreSearch: true}).then(function (hit) { return hit || fetch(event.request); });
  }));
});
