// The page's service worker, a classic worker at the top of the folder so that its scope covers the whole page.
// Two jobs:
// - It adds the two headers which make the page cross-origin isolated, for hosts that cannot send them (GitHub
//   Pages and most free static hosts): every response of the page's own origin passes through it with the
//   headers set. A page that finds itself not isolated registers it, then reloads once, now under its control.
// - It keeps the page's files, so that after one visit the page opens with no network. The shipped bundle has
//   them all listed below, with the bundle's version (packaging/build.js writes both); they are kept in a cache
//   named by that version and served from it, and a new version waits until the page says to take over. The
//   source tree, served for development, has no list and keeps nothing: each file comes fresh from the server.
'use strict';

const BUNDLE = { version: 'source', files: [] };

const CACHE_PREFIX = 'orlem-';
const CACHE = `${CACHE_PREFIX}${BUNDLE.version}`;
const SHIPPED = BUNDLE.files.length > 0;

const ADDED_HEADERS = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cross-Origin-Resource-Policy': 'same-origin',
};

// What the page tells the worker: a waiting version is to take over (the person chose to reload), or the files
// are to be kept (the page has its engine running, so their download no longer competes with the engine's).
const TAKE_OVER = 'take-over';
const KEEP = 'keep';

// The bundle's files as addresses, to tell them from any other request of the origin.
const LISTED = new Set(BUNDLE.files.map((file) => new URL(file, self.location).href));

// Fetches into the cache the files it does not have yet, each from the server, not from the browser's HTTP cache,
// which may hold the version before.
async function keep() {
  const cache = await caches.open(CACHE);
  const missing = [];
  for (const file of BUNDLE.files) {
    if (!await cache.match(file)) missing.push(new Request(file, { cache: 'no-cache' }));
  }
  await cache.addAll(missing);
}

self.addEventListener('install', (event) => {
  // A later version keeps all its files before it can take over, and then waits for the page, so that a game in
  // progress never changes its files under it. The first takes over at once, for the reload that isolates the
  // page, and keeps the files as they pass and when the page says.
  event.waitUntil(self.registration.active ? keep() : self.skipWaiting());
});

self.addEventListener('activate', (event) => event.waitUntil((async () => {
  const names = await caches.keys();
  await Promise.all(names.filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE)
    .map((name) => caches.delete(name)));
  await self.clients.claim();
})()));

self.addEventListener('message', (event) => {
  if (event.data === TAKE_OVER) self.skipWaiting();
  else if (event.data === KEEP) event.waitUntil(keep());
});

function isolated(response) {
  const headers = new Headers(response.headers);
  for (const [name, value] of Object.entries(ADDED_HEADERS)) headers.set(name, value);
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

// A page's address with a query (?test) is the same page.
const MATCH = { ignoreSearch: true };

async function fromCache(request) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(request, MATCH);
  if (kept) return kept;
  const response = await fetch(request);
  const address = new URL(request.url);
  address.search = '';
  if (response.ok && LISTED.has(address.href)) await cache.put(address.href, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  // Only the page's own files are touched; a cache-only request from another mode is one fetch() would refuse.
  if (new URL(request.url).origin !== self.location.origin) return;
  if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') return;
  const answer = SHIPPED && request.method === 'GET' ? fromCache(request) : fetch(request);
  event.respondWith(answer.then(isolated));
});
