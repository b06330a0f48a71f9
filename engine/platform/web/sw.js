// The page's service worker: the page's files are kept in a cache of this build, so the game
// starts without a network once it has been loaded. The page comes from the cache at once and a
// newer build replaces the cache when one is served. Other files of the site (boards, scripts
// named in the address) come from the network, or from the cache when it has them.
var build = '__BUILD__';
var cacheName = 'chromafall-' + build;
var pageFiles = ['./', 'index.html', 'chromafall.js', 'chromafall.wasm', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) {
    return cache.addAll(pageFiles);
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('chromafall-') === 0 && n !== cacheName; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  var page = request.mode === 'navigate';
  event.respondWith(caches.open(cacheName).then(function (cache) {
    // The page with its address options is the same page.
    return cache.match(page ? './' : request, { ignoreSearch: page }).then(function (kept) {
      if (kept) return kept;
      return fetch(request).then(function (response) {
        if (response.ok && !page) cache.put(request, response.clone());
        return response;
      });
    });
  }));
});
