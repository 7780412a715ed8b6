// The page's service worker: keeps the files the game needs in a cache named after the build,
// so that a later visit plays without a network, and answers from there before the network.
// A new build is a new worker with a new cache; it takes over when the page says its game has
// started (every file of the old build is in memory by then), and then drops the old cache.
'use strict';

const VERSION = '{{version}}';
const CACHE = 'lanefire-' + VERSION;
const FILES = {{precache}};

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('lanefire-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// The page's address carries the game's command line in its query, so every address of the page
// is the one cached page. What else this origin serves is kept once fetched (an icon the browser
// asks for later), under this build's cache.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const page = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(page ? './' : request).then((hit) => hit || fetch(request).then((response) => {
      if (!page && response.ok) cache.put(request, response.clone());
      return response;
    }))));
});
