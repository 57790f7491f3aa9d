// Keeps every file of one build in a cache named after its version, so the game starts offline. A new
// build fills a cache of its own before it takes over and then deletes the old one: a page is always
// served from one build, never a mix.
importScripts('version.js');
var build = self.CANNON_BUILD;
var CACHE = 'cannon-run-' + build.version;

// The page has fetched these already when the worker installs, and the server's validators turn each
// fetch here into a check the browser's own cache answers: the first visit downloads them once.
self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(build.files); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('cannon-run-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (hit) {
      if (hit) return hit;
      return fetch(request).then(function (response) {
        // The build's files a start does not need (the large icon, for installing) are kept once asked for.
        var name = new URL(request.url).pathname.split('/').pop();
        if (response.ok && (build.later || []).indexOf(name) >= 0) cache.put(request, response.clone());
        return response;
      });
    });
  }));
});
