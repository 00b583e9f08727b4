// Keeps the page's own files so that it opens without its server. Every
// request of this origin goes to the network first, as if there were no
// worker (the server's ETags make a repeat visit a row of 304s), and its
// answer replaces the kept copy; when the network fails, the kept copy
// answers. The files are kept at install, so one visit is enough; the
// page under any address of its own is the one index.
const CACHE = 'nbl-page';
const FILES = [
  './', 'style.css', 'favicon.svg', 'main.js', 'download_worker.js', 'wasm_start.js', 'calculator.mjs',
  'calculator.wasm',
];

// The page has just fetched its files, so at install they come from the
// browser's own cache where it holds them (no request for each), and
// from the server otherwise; the page itself is the one the open window
// loaded, under whatever address (the server answers every address of the
// page with the same index).
self.addEventListener('install', (event) => {
  event.waitUntil(keepFiles().then(() => self.skipWaiting()));
});

async function keepFiles() {
  const cache = await caches.open(CACHE);
  const windows = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  const scope = new URL('./', self.location).href;
  const loaded = windows.map((client) => client.url).find((url) => url.split('?')[0] === scope);
  const fetched = (file) => fetch(new Request(file, { cache: 'force-cache' })).then((response) => {
    if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
    return response;
  });
  await Promise.all([
    fetched(loaded ?? './').then((response) => cache.put('./', response)),
    ...FILES.filter((file) => file !== './').map((file) => fetched(file).then((response) => cache.put(file, response))),
  ]);
}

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
