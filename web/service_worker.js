// The page's offline copy. The build writes this file out as sw.js with BUILD_VERSION, drawn from
// the contents of every file of the page, and BUILD_FILES, those files' paths, set above it, so a
// new build is a new worker with a cache of its own, and the old caches go when it takes over.
const CACHE_PREFIX = 'seulgigotgan-';
const CACHE_NAME = CACHE_PREFIX + BUILD_VERSION;
const SCOPE = self.registration.scope;
// The page's own address (its folder) is answered with index.html.
const PAGE = new URL('index.html', SCOPE).href;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE_NAME);
    // Past the HTTP cache, so that a file the server has changed cannot come in stale.
    await cache.addAll(BUILD_FILES.map((file) => new Request(new URL(file, SCOPE), { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CACHE_PREFIX) && name !== CACHE_NAME) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(SCOPE)) {
    return;
  }
  const url = new URL(request.url);
  url.hash = '';
  const key = url.href === SCOPE ? PAGE : url.href;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE_NAME);
    return (await cache.match(key, { ignoreSearch: true })) || fetch(request);
  })());
});
