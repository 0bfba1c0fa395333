'use strict';
// Registers the page's service worker, which keeps a copy of the page for playing offline. When a
// new build's worker takes over, the page reloads to show that build, unless a game is under way:
// then the new build is there from the next visit on.
(() => {
  if (!('serviceWorker' in navigator)) {
    return;
  }
  const element = (id) => document.getElementById(id);
  let hadWorker = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (!hadWorker) {
      hadWorker = true;
      return;
    }
    const idle = !element('loading').hidden ||
      (!element('menu').hidden && element('modal').hidden && !element('records-dialog').open &&
        !element('people-dialog').open);
    if (idle) {
      location.reload();
    }
  });
  // Registered once the game is up, so that the worker's copying neither slows the first load nor
  // downloads the module a second time: by then the browser's cache holds the page's files. Without
  // a secure origin (http other than localhost) there is no worker; the page still plays.
  const loading = element('loading');
  const observer = new MutationObserver(() => register());
  const register = () => {
    if (loading.hidden) {
      observer.disconnect();
      navigator.serviceWorker.register('sw.js').catch(() => {});
    }
  };
  observer.observe(loading, { attributes: true, attributeFilter: ['hidden'] });
  register();
})();
