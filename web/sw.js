// Keeps the game playable offline: the build is stored when the page is first opened, every
// later answer from the network refreshes it, and with no network the stored copy answers.
const CACHE = 'choseong-quiz';
const BUILD = [
  './', 'index.html', 'manifest.webmanifest', 'icons/app_icon.svg',
  'choseong-quiz.js', 'choseong-quiz.wasm', 'choseong-quiz.data',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(BUILD)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (offline) {
      // The query string only chooses options; the stored page serves every one of them.
      const stored = await cache.match(request, { ignoreSearch: true });
      if (stored) return stored;
      throw offline;
    }
  })());
});
