// Keeps the page's own files so that it opens without its server. Every
// request of this origin goes to the network first, as if there were no
// worker (the server's ETags make a repeat visit a row of 304s), and its
// answer replaces the kept copy; when the network fails, the kept copy
// answers. The files are kept at install, so one visit is enough; the
// page under any address of its own is the one index.
const CACHE = 'nbl-page';
const FILES = [
  './', 'style.css', 'favicon.svg', 'main.js', 'fields.js', 'address.js', 'chart.js', 'table.js',
  'report.js', 'compare.js', 'offline.js', 'download.js', 'download_worker.js', 'wasm_start.js', 'calculator.mjs', 'calculator.wasm',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(networkFirst(event, request.mode === 'navigate' ? './' : request));
});

async function networkFirst(event, key) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(event.request);
    if (response.ok) event.waitUntil(cache.put(key, response.clone()));
    return response;
  } catch (error) {
    const kept = await cache.match(key, { ignoreSearch: true });
    if (kept) return kept;
    throw error;
  }
}
