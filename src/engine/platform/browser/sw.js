// The page's service worker: keeps this build's files for offline play, and serves every
// response of the page's origin with the cross-origin isolation headers its threads need,
// which a plain static host does not send. The build fills in its key and its files.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'pondhop-' + BUILD;
const ISOLATION = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cross-Origin-Resource-Policy': 'same-origin',
};

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

// A new build replaces the old one whole: its cache goes once this one is in charge.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(keys
    .filter((k) => k.startsWith('pondhop-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

function isolated(response) {
  // Opaque and error answers cannot be rebuilt, and need no headers.
  if (!response || response.status === 0 || response.type === 'opaque') return response;
  const headers = new Headers(response.headers);
  for (const [k, v] of Object.entries(ISOLATION)) headers.set(k, v);
  // A "no content" answer may carry no body, not even an empty one.
  const body = [204, 205, 304].includes(response.status) ? null : response.body;
  return new Response(body, {status: response.status, statusText: response.statusText, headers});
}

// The page's address, whatever its query, is the page itself.
function shell(url) {
  return url.pathname.endsWith('/') || url.pathname.endsWith('/index.html');
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') return;
  const page = request.mode === 'navigate' && shell(url);
  const kept = page ? new URL('index.html', self.registration.scope).href : url.href.split('?')[0];
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    if (!page) {
      // The build's own files never change under their names.
      const hit = FILES.some((f) => new URL(f, self.registration.scope).href === kept) && await cache.match(kept);
      if (hit) return isolated(hit);
    }
    try {
      // The page itself from the network while there is one, so a new build shows at once.
      return isolated(await fetch(request));
    } catch (e) {
      const hit = await cache.match(kept);
      if (hit) return isolated(hit);
      throw e;
    }
  })());
});
