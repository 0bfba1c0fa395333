'use strict';
// Leaving the page (reload, navigation, closing the tab) as the browser entry hears of it
// (game/main_web.cpp): the browser's closing of the window, after which no frame runs. Hiding
// the tab is not leaving: the player may come back.
mergeInto(LibraryManager.library, {
  seulgi_watch_page_exit: function () {
    window.addEventListener('pagehide', () => {
      try {
        _seulgigotgan_leave_page();
      } catch {
        // The page is going away: nothing is left to tell.
      }
    });
  },
});
