// The page's side of the game: starts the module, shows loading, and exposes
// window.kindling.command(line), the same automation protocol the headless driver speaks.
(function () {
  'use strict';
  const status = document.getElementById('status');
  const loadStart = performance.now();
  let firstFrame;
  const firstFrameShown = new Promise((resolve) => { firstFrame = resolve; });

  window.kindling = {
    // Milliseconds from the start of the page load to the first drawn frame.
    firstFrameMs: null,
    firstFrame: firstFrameShown,
    onFirstFrame() {
      this.firstFrameMs = performance.now();
      status.style.display = 'none';
      firstFrame(this.firstFrameMs);
    },
    // One protocol line; returns its JSON answer as an object ({} for commands that print nothing).
    command(line) {
      const text = Module.ccall('kindling_command', 'string', ['string'], [String(line)]);
      return text ? JSON.parse(text) : {};
    },
    hasScene(name) {
      return Module.ccall('kindling_has_scene', 'number', ['string'], [String(name)]) === 1;
    },
    // CPU milliseconds of the game's own frames since the last call.
    frameStats() {
      return JSON.parse(Module.ccall('kindling_frame_stats', 'string', [], []));
    },
    // Where a widget, a world object or the "figure" is: {x, y, w, h} in CSS pixels of the
    // page (the protocol's `locate` answers in the canvas's own pixels), or {error}.
    locate(name) {
      const box = this.command(`locate ${name}`);
      if (box.error) return box;
      const canvas = document.getElementById('canvas');
      const r = canvas.getBoundingClientRect();
      const kx = r.width / canvas.width;
      const ky = r.height / canvas.height;
      return { x: r.left + box.x * kx, y: r.top + box.y * ky, w: box.w * kx, h: box.h * ky };
    },
  };

  window.Module = {
    canvas: document.getElementById('canvas'),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { if (text && status.style.display !== 'none') status.textContent = text; },
  };

  // The last chance to save: closing, reloading or leaving the page.
  window.addEventListener('pagehide', () => {
    if (Module.calledRun) Module.ccall('kindling_page_hide', null, [], []);
  });
  // Sound may only start from a gesture.
  const resume = () => { if (Module.calledRun) Module.ccall('kindling_resume_audio', null, [], []); };
  window.addEventListener('touchend', resume, { passive: true });
  window.addEventListener('mousedown', resume, { passive: true });
  window.kindling.loadStart = loadStart;
})();
