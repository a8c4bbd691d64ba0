// A service worker that adds the two headers which make the page cross-origin isolated, for hosts that cannot
// send them (GitHub Pages and most free static hosts): every response of the page's own origin passes through it
// with the headers set. The page registers it when it finds itself not isolated, then reloads once, now under
// its control. It is a classic worker at the top of the folder, so that its scope covers the whole page.
'use strict';

const ADDED_HEADERS = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cross-Origin-Resource-Policy': 'same-origin',
};

// A new version takes over at once rather than at the next visit, and so does the first one, for the reload.
self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const { request } = event;
  // Only the page's own files are touched; a cache-only request from another mode is one fetch() would refuse.
  if (new URL(request.url).origin !== self.location.origin) return;
  if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') return;
  event.respondWith(fetch(request).then((response) => {
    const headers = new Headers(response.headers);
    for (const [name, value] of Object.entries(ADDED_HEADERS)) headers.set(name, value);
    return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
  }));
});
