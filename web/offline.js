// Registers the page's service worker, which keeps a copy of the page for playing offline. When a
// new build's worker takes over, the page reloads to show that build, unless a game is under way:
// then the new build is there from the next visit on.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator)) {
    return;
  }
  var hadWorker = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('controllerchange', function () {
    if (!hadWorker) {
      hadWorker = true;
      return;
    }
    var idle = !document.getElementById('loading').hidden ||
        (!document.getElementById('menu').hidden && document.getElementById('modal').hidden &&
         !document.getElementById('records-dialog').open);
    if (idle) {
      location.reload();
    }
  });
  // Registered once the game is up, so that the worker's copying neither slows the first load nor
  // downloads the module a second time: by then the browser's cache holds the page's files. Without
  // a secure origin (http other than localhost) there is no worker; the page still plays.
  var loading = document.getElementById('loading');
  var register = function () {
    if (loading.hidden) {
      observer.disconnect();
      navigator.serviceWorker.register('sw.js').catch(function () {});
    }
  };
  var observer = new MutationObserver(register);
  observer.observe(loading, { attributes: true, attributeFilter: ['hidden'] });
  register();
})();
