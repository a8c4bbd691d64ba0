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

// The page asks a waiting version to take over with this message, when the person chooses to reload.
const TAKE_OVER = 'take-over';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    if (SHIPPED) {
      // Each file from the server, not from the browser's HTTP cache, which may hold the version before.
      const cache = await caches.open(CACHE);
      await cache.addAll(BUNDLE.files.map((file) => new Request(file, { cache: 'no-cache' })));
    }
    // The first version takes over at once, for the reload that isolates the page; a later one waits for the
    // page, so that a game in progress never changes its files under it.
    if (!self.registration.active) await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => event.waitUntil((async () => {
  const names = await caches.keys();
  await Promise.all(names.filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE)
    .map((name) => caches.delete(name)));
  await self.clients.claim();
})()));

self.addEventListener('message', (event) => {
  if (event.data === TAKE_OVER) self.skipWaiting();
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
  return (await cache.match(request, MATCH)) || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  // Only the page's own files are touched; a cache-only request from another mode is one fetch() would refuse.
  if (new URL(request.url).origin !== self.location.origin) return;
  if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') return;
  const answer = SHIPPED && request.method === 'GET' ? fromCache(request) : fetch(request);
  event.respondWith(answer.then(isolated));
});
