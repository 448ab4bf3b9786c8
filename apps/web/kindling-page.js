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

  // The device's safe area over the canvas, in CSS pixels; the game keeps its interface inside.
  const canvas = document.getElementById('canvas');
  const probe = document.getElementById('safe-area');
  const measureSafeArea = () => {
    const style = getComputedStyle(probe);
    const box = canvas.getBoundingClientRect();
    const px = (v) => Math.max(0, parseFloat(v) || 0);
    window.kindling.safeInsets = {
      top: Math.max(0, px(style.paddingTop) - box.top),
      right: Math.max(0, px(style.paddingRight) - (window.innerWidth - box.right)),
      bottom: Math.max(0, px(style.paddingBottom) - (window.innerHeight - box.bottom)),
      left: Math.max(0, px(style.paddingLeft) - box.left),
    };
  };
  window.kindling.safeInsets = { top: 0, right: 0, bottom: 0, left: 0 };
  measureSafeArea();
  window.addEventListener('resize', measureSafeArea);
  window.addEventListener('orientationchange', measureSafeArea);
  // A notch can appear without a resize (an app window, a rotated phone settling).
  setInterval(measureSafeArea, 500);

  // The device's tilt for the tilt camera: the latest reading of gravity, in g along the
  // device's axes, signed the way the game reads it (upright, y is -1). Where the browser asks
  // the player first, it may only ask from a gesture: the first touch asks once.
  const readMotion = (e) => {
    const a = e.accelerationIncludingGravity;
    if (!a || ![a.x, a.y, a.z].every((v) => typeof v === 'number' && isFinite(v))) return;
    const g = 9.80665;
    window.kindling.acceleration = { x: -a.x / g, y: -a.y / g, z: -a.z / g };
  };
  if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function') {
    const ask = () => {
      window.removeEventListener('touchend', ask);
      DeviceMotionEvent.requestPermission()
        .then((answer) => { if (answer === 'granted') window.addEventListener('devicemotion', readMotion); })
        .catch((e) => console.warn(`no tilt: ${e}`));
    };
    window.addEventListener('touchend', ask, { passive: true });
  } else {
    window.addEventListener('devicemotion', readMotion);
  }

  // The device's wish for less motion, as it changes (the game read it at its start); the
  // player's own REDUCE MOTION setting, once made, wins.
  const lessMotion = window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)');
  if (lessMotion && lessMotion.addEventListener) {
    lessMotion.addEventListener('change', (e) => Module.ccall('kindling_set_reduced_motion', null, ['number'], [e.matches ? 1 : 0]));
  }

  // Every button a touch can reach, in CSS pixels of the page.
  window.kindling.buttons = () => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return JSON.parse(Module.ccall('kindling_buttons', 'string', [], []))
      .map((b) => ({ ...b, x: box.left + b.x, y: box.top + b.y }));
  };

  // Save codes in and out: the clipboard, a download and a file picker. Answers go back to the
  // game as text; it checks them.
  const arrive = (text) => Module.ccall('kindling_text_arrived', null, ['string'], [String(text || '')]);
  window.kindling.giveText = (text, fileName) => {
    if (navigator.clipboard) navigator.clipboard.writeText(text).catch((e) => console.warn(`no clipboard: ${e}`));
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text + '\n'], { type: 'text/plain' }));
    link.download = fileName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    return true;
  };
  // The browser may refuse to read the clipboard; the player can then paste the code by hand.
  window.kindling.pasteText = () => {
    const ask = () => arrive(window.prompt('Paste your code') || '');
    if (!navigator.clipboard || !navigator.clipboard.readText) return ask();
    navigator.clipboard.readText().then((text) => (text ? arrive(text) : ask()), ask);
  };
  // Only the start of a file is read: more than a code can hold is refused as too long anyway.
  window.kindling.pickFile = () => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.txt,text/plain';
    input.addEventListener('change', () => {
      const file = input.files && input.files[0];
      if (!file) return arrive('');
      file.slice(0, 70000).text().then(arrive, () => arrive(''));
    });
    input.addEventListener('cancel', () => arrive(''));
    input.click();
  };

  // The shown labels that do not fit their rectangles at the current size.
  window.kindling.cutTexts = () => JSON.parse(Module.ccall('kindling_cut_texts', 'string', [], []));

  // Whether the renderer draws and how often its WebGL context was lost and restored.
  window.kindling.renderer = () => JSON.parse(Module.ccall('kindling_renderer_state', 'string', [], []));

  // Installable and playable offline after the first visit. The worker is registered once the
  // first frame is drawn, so its copies of the content-named files come from the browser's
  // cache instead of competing with the page for a slow link.
  if ('serviceWorker' in navigator) {
    window.kindling.offlineReady = firstFrameShown
      .then(() => navigator.serviceWorker.register('service-worker.js'))
      .then(() => navigator.serviceWorker.ready)
      .then(() => true, (e) => { console.warn(`offline play unavailable: ${e}`); return false; });
  } else {
    window.kindling.offlineReady = Promise.resolve(false);
  }

  // A server of the game that also serves this page says so at kindling-services.json; the
  // page then uses its own address for its services (elsewhere, as on static hosting, it
  // finds nothing and stays offline). Asked at once, so the answer comes during the download.
  const servicesHere = fetch('kindling-services.json', { cache: 'no-store' })
    .then((r) => (r.ok ? r.json() : null))
    .then((marker) => {
      if (marker && marker.sameOrigin === true) window.kindling.servicesBase = new URL('.', location.href).href;
    }, () => {});

  // The build's content-named copies of the module's code and data (data-files="name=copy ..."
  // on this script's tag), which a server lets the browser keep; the plain names without it.
  const copies = new Map(((document.currentScript && document.currentScript.dataset.files) || '')
    .split(' ').filter(Boolean).map((pair) => pair.split('=')));

  window.Module = {
    canvas: document.getElementById('canvas'),
    locateFile: (name, prefix) => prefix + (copies.get(name) || name),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { if (text && status.style.display !== 'none') status.textContent = text; },
    // The game starts once its saves are read (kindling-store.js).
    preRun: [() => {
      Module.addRunDependency('kindling-store');
      kindlingStore.ready.then(() => Module.removeRunDependency('kindling-store'));
      // A server that does not answer within 3 s is no reason to keep the game from starting.
      Module.addRunDependency('kindling-services');
      Promise.race([servicesHere, new Promise((resolve) => setTimeout(resolve, 3000))])
        .then(() => Module.removeRunDependency('kindling-services'));
    }],
  };

  // The last chance to save: closing, reloading or leaving the page.
  window.addEventListener('pagehide', () => {
    if (Module.calledRun && kindlingTab.holding) Module.ccall('kindling_page_hide', null, [], []);
    kindlingTab.leave();
  });
  // Sound may only start from a gesture.
  const resume = () => { if (Module.calledRun) Module.ccall('kindling_resume_audio', null, [], []); };
  window.addEventListener('touchend', resume, { passive: true });
  window.addEventListener('mousedown', resume, { passive: true });
  window.kindling.loadStart = loadStart;
})();
