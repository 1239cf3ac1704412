// Makes a launch independent of the network: the build's files are answered from this worker's
// cache, and a new build is fetched in the background and taken at the next launch.
//
// The build step writes BUILD below: every file of the build with a hash of its content. A new
// build changes this script, which is how the browser's update check finds it; the new worker
// then fetches only the files whose hash changed (the others are copied from the old cache), and
// takes over once all of them are stored. The page already running keeps its old files in memory;
// the next launch is served the new ones.
'use strict';
const BUILD = self.__CHOSEONG_BUILD__;
const PREFIX = 'choseong-quiz-';
const CACHE = PREFIX + BUILD.id;
const REVISIONS = 'revisions.json';  // in each cache: the BUILD.files it was filled from

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

async function hashOf(response) {
  const digest = await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer());
  return hex(digest).slice(0, BUILD.hashLength);
}

// A stored response from an earlier build's cache that holds exactly this revision.
async function fromEarlierBuild(file, revision) {
  for (const name of await caches.keys()) {
    if (!name.startsWith(PREFIX) || name === CACHE) continue;
    const cache = await caches.open(name);
    const record = await cache.match(REVISIONS);
    if (!record || (await record.json())[file] !== revision) continue;
    const stored = await cache.match(file);
    if (stored) return stored;
  }
  return null;
}

// The file at this revision from the network. On a first visit the page has just downloaded every
// file, so the browser's HTTP cache answers and nothing is fetched twice; the hash tells whether
// that copy is the revision wanted, and only a stale copy is asked for again.
async function fromNetwork(file, revision) {
  // The page is opened at the folder's address, so that is the address the browser holds it under.
  const address = file === 'index.html' ? './' : file;
  for (const mode of ['force-cache', 'no-cache']) {
    const response = await fetch(address, { cache: mode });
    if (response.ok && (await hashOf(response)) === revision) return response;
  }
  throw new Error(`${file}: the server does not hold revision ${revision}`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(Object.entries(BUILD.files).map(async ([file, revision]) => {
      const stored = await cache.match(file);
      if (stored && (await hashOf(stored)) === revision) return;
      const response = (await fromEarlierBuild(file, revision)) || (await fromNetwork(file, revision));
      await cache.put(file, response);
    }));
    await cache.put(REVISIONS, new Response(JSON.stringify(BUILD.files)));
    // Every file is stored, so this build can serve the next launch; the running page is not
    // disturbed, since it asks for nothing more of the build.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    // The build before this one kept its files under one name.
    await caches.delete('choseong-quiz');
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return;
  // Any address of the page (its query string holds options) is the one stored page.
  let file = request.mode === 'navigate' ? 'index.html' : url.pathname.slice(scope.pathname.length);
  if (file === '') file = 'index.html';
  // The music comes after the menu: it is stored as the page first fetches it, and answered from
  // the store after that.
  if (file.startsWith('music/')) {
    event.respondWith((async () => {
      const cache = await caches.open(CACHE);
      const stored = await cache.match(file);
      if (stored) return stored;
      const response = await fetch(request);
      if (response.ok) await cache.put(file, response.clone());
      return response;
    })());
    return;
  }
  if (!(file in BUILD.files)) return;
  event.respondWith((async () => {
    const stored = await caches.open(CACHE).then((cache) => cache.match(file));
    return stored || fetch(request);
  })());
});
