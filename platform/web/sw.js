// The site's service worker: the game plays with no network once it has been opened once.
//
// build_site.py writes the site's sw.js from this file with VERSION (a hash of the content of
// every file in FILES) and FILES (the site's own files) filled in. So any new build is a new
// sw.js, which the browser installs beside the running one: it stores the new build's files in
// a cache of their own ("ovelspire-" + VERSION), then waits until no page of the old build is
// open, takes over and deletes the older caches. A page is always served the files of one
// build.
//
// Requests: the site's own files come from this build's cache (opening the site's folder or
// index.html gets the cached index.html), anything else of the site from the network; other
// sites' addresses (the publisher's) are not touched.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'ovelspire-' + VERSION;

// Each file is asked again of the server ('no-cache'), so a stale copy in the browser's HTTP
// cache never gets into a build's cache, while a copy that is still current costs a 304 (the
// page registers this worker once its own files are in).
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys
      .filter((k) => k.startsWith('ovelspire-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const page = request.mode === 'navigate' &&
    (url.pathname.endsWith('/') || url.pathname.endsWith('/index.html'));
  const key = page ? 'index.html' : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
