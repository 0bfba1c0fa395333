'use strict';
// The canvas on the page: where it lies and where the pointer last was, in client pixels (the
// game reads them as __marloCanvasMetrics when a touch reaches it), and the layer of the page's
// texts over it, scaled from the game's screen to the canvas's size.
(() => {
  // What the page knows of the game, from content.js (made from game/content/ at build time).
  const facts = {
    // The game's screen in the browser build; boxes and font sizes of the payload are in its
    // pixels.
    screen: SeulgiContent.screen,
  };

  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const layer = document.getElementById('layer');

  const metrics = {
    left: 0,
    top: 0,
    width: 0,
    height: 0,
    clientX: undefined,
    clientY: undefined,
    viewportWidth: 0,
    viewportHeight: 0,
  };

  const updateBox = () => {
    const box = canvas.getBoundingClientRect();
    metrics.left = box.left;
    metrics.top = box.top;
    metrics.width = box.width;
    metrics.height = box.height;
    metrics.viewportWidth = window.innerWidth;
    metrics.viewportHeight = window.innerHeight;
  };
  const updatePointer = (x, y) => {
    updateBox();
    metrics.clientX = x;
    metrics.clientY = y;
  };
  window.addEventListener('pointerdown', (event) => {
    updatePointer(event.clientX, event.clientY);
  }, { capture: true, passive: true });
  window.addEventListener('touchstart', (event) => {
    const touch = event.changedTouches[0];
    if (touch) {
      updatePointer(touch.clientX, touch.clientY);
    }
  }, { capture: true, passive: true });
  window.addEventListener('scroll', updateBox, { passive: true });
  window.addEventListener('resize', updateBox);

  // The layer holds the game's pixels; it follows the canvas's size.
  const fitLayer = () => {
    layer.style.transform = `scale(${stage.clientWidth / facts.screen.width},` +
      `${stage.clientHeight / facts.screen.height})`;
    updateBox();
  };
  new ResizeObserver(fitLayer).observe(stage);
  fitLayer();

  const focus = () => {
    canvas.focus({ preventScroll: true });
  };

  window.SeulgiCanvas = { metrics, focus };
})();
