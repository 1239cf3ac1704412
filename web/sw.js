// Makes a launch independent of the network: the build's files are answered from this worker's
// cache, and a new build is fetched in the background and taken at the next launch.
//
// The build step writes BUILD below: every file of the build with a hash of its content, and the
// same list in build.json beside it. A new build changes this script, which is how the browser's
// update check finds it; the new worker then fetches only the files whose hash changed (the others
// are copied from the old cache), and takes over once all of them are stored.
//
// A browser that has just started may put its update check off for a minute, longer than many a
// game lasts. So the worker also reads build.json itself at each launch (and when the page asks,
// as it comes back into view): a build it does not hold is stored the same way, under its own
// name, and answers the launches after that until the browser brings its new worker.
//
// The page already running keeps its old files in memory; the next launch is served the new ones.
'use strict';
const BUILD = self.__CHOSEONG_BUILD__;
const PREFIX = 'choseong-quiz-';
const CACHE = PREFIX + BUILD.id;
const REVISIONS = 'revisions.json';  // in each cache, written last: the files it was filled from

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

async function hashOf(response) {
  const digest = await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer());
  return hex(digest).slice(0, BUILD.hashLength);
}

// A stored response from another build's cache that holds exactly this revision.
async function fromEarlierBuild(file, revision, into) {
  for (const name of await caches.keys()) {
    if (!name.startsWith(PREFIX) || name === into) continue;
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

// Stores every file of a build in cache `name`; the list of its revisions goes in last, so a cache
// with that list is whole.
async function store(name, files) {
  const cache = await caches.open(name);
  await Promise.all(Object.entries(files).map(async ([file, revision]) => {
    const stored = await cache.match(file);
    if (stored && (await hashOf(stored)) === revision) return;
    const response = (await fromEarlierBuild(file, revision, name)) || (await fromNetwork(file, revision));
    await cache.put(file, response);
  }));
  await cache.put(REVISIONS, new Response(JSON.stringify(files)));
}

// The build that answers the page: a newer one this worker stored from build.json when it is
// whole, else this worker's own. Chosen as a page is opened, so that everything the page loads is
// of one build. { cache, files }, and `servingFiles` the same list once it is known.
let serving = null;
let servingFiles = BUILD.files;
function chooseBuild() {
  serving = (async () => {
    for (const name of await caches.keys()) {
      if (!name.startsWith(PREFIX) || name === CACHE) continue;
      const cache = await caches.open(name);
      const record = await cache.match(REVISIONS);
      if (record) return { cache, files: await record.json() };
    }
    return { cache: await caches.open(CACHE), files: BUILD.files };
  })();
  serving.then((build) => { servingFiles = build.files; }, () => { serving = null; });
  return serving;
}

// Reads build.json from the server; a build not held yet is stored, and the one stored that way
// before it (if any) dropped. Offline, or with the server unchanged, nothing happens.
let looking = null;
function lookForNewBuild() {
  if (!looking) {
    looking = (async () => {
      const response = await fetch('build.json', { cache: 'no-cache' });
      if (!response.ok) return;
      const found = await response.json();
      if (!found || typeof found.id !== 'string' || !found.files) return;
      const name = PREFIX + found.id;
      // The server may also have gone back to this worker's own build.
      if (name !== CACHE && !(await caches.open(name).then((cache) => cache.match(REVISIONS))))
        await store(name, found.files);
      for (const other of await caches.keys())
        if (other.startsWith(PREFIX) && other !== CACHE && other !== name) await caches.delete(other);
    })().catch(() => { /* offline, or the server is part way through a new build */ })
      .then(() => { looking = null; });
  }
  return looking;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    await store(CACHE, BUILD.files);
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

// The page asks again when it comes back into view.
self.addEventListener('message', (event) => {
  if (event.data === 'look-for-new-build') event.waitUntil(lookForNewBuild());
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
  if (request.mode === 'navigate') {
    // A launch: the build that answers it is chosen, and the server asked in the background
    // whether a new one is out.
    chooseBuild();
    event.waitUntil(lookForNewBuild());
  } else if (!serving) {
    chooseBuild();
  }
  if (!(file in BUILD.files) && !(file in servingFiles)) return;
  event.respondWith((async () => {
    const build = await serving.catch(() => null);
    return (build && file in build.files && (await build.cache.match(file))) ||
           (await caches.open(CACHE).then((cache) => cache.match(file))) || fetch(request);
  })());
});
