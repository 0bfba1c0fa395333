'use strict';
// Until the game's first state arrives the page says it is loading; when the module cannot be
// had it says so and what to do, and after a long wait it offers to load again.
(() => {
  const SLOW_LOAD_MS = 15000;

  const loading = document.getElementById('loading');
  const loadingTitle = document.getElementById('loading-title');
  const loadingText = document.getElementById('loading-text');
  const reloadButton = document.getElementById('reload-button');
  let failed = false;

  reloadButton.addEventListener('click', () => {
    location.reload();
  });

  const fail = () => {
    if (failed) {
      return;
    }
    failed = true;
    loading.hidden = false;
    loading.setAttribute('role', 'alert');
    loadingTitle.textContent = '게임을 불러오지 못했습니다.';
    loadingText.textContent = '인터넷 연결을 확인한 뒤 아래의 "다시 불러오기" 단추를 눌러 주세요. ' +
      '그래도 안 되면 브라우저를 껐다가 다시 켜 주세요. 지금까지의 기록은 "기록 내려받기"로 받을 수 있습니다.';
    reloadButton.hidden = false;
  };

  setTimeout(() => {
    if (!loading.hidden && !failed) {
      loadingText.textContent = '시간이 조금 더 걸리고 있습니다. 계속 기다리거나 "다시 불러오기" 단추를 눌러 주세요.';
      reloadButton.hidden = false;
    }
  }, SLOW_LOAD_MS);

  // The page's face comes in two files, the menu's characters and the rest: once the menu has
  // been drawn, the rest is fetched, so that the next screen finds it.
  const fetchFaces = () => requestAnimationFrame(() => setTimeout(() => {
    for (const face of document.fonts) {
      if (face.status === 'unloaded') {
        face.load().catch(() => {});
      }
    }
  }));

  window.SeulgiLoading = {
    // The game is up: its first state has arrived.
    hide: () => {
      if (!loading.hidden) {
        fetchFaces();
      }
      loading.hidden = true;
    },
    fail,
  };
})();
