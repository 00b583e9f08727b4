// Use without the server: registers the service worker that keeps the
// page's files (service-worker.js). The page works online without it.
export function keepForOffline() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('service-worker.js').catch((error) => {
    console.warn(`The page will not open offline: ${error.message}`);
  });
}
