// One tab plays and saves: the one holding the Web Lock "kindling.play" (or, where the browser
// has no Web Locks, the fresh heartbeat in local storage). Another tab shows that the game is
// open elsewhere and writes nothing; PLAY HERE asks the playing tab to save and let go, then
// starts here from that save. The page reads its saves only once this is decided.
(function () {
  'use strict';
  const lockName = 'kindling.play';
  const wantedFlag = 'kindling.playHere';
  const heartbeatKey = 'kindling-tab';
  const channel = typeof BroadcastChannel !== 'undefined' ? new BroadcastChannel('kindling.tabs') : null;
  const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  let letGo = () => {};

  const tab = globalThis.kindlingTab = {
    holding: false,
    usesLocks: typeof navigator !== 'undefined' && !!(navigator.locks && navigator.locks.request),
    // The page is leaving, its last save begun: let go at once, so its own reload plays again.
    leave() {
      if (tab.holding) letGo();
    },
    // PLAY HERE: this page starts again and takes play over.
    playHere() {
      try {
        sessionStorage.setItem(wantedFlag, '1');
      } catch (e) { /* then it waits for the other tab to close */ }
      location.reload();
    },
  };

  // This tab stops playing: the game saves first when it may, then nothing more is written.
  async function stop(saveFirst) {
    if (!tab.holding) return;
    tab.holding = false;
    if (globalThis.Module && Module.calledRun) Module.ccall('kindling_other_tab', null, ['number'], [saveFirst ? 1 : 0]);
    kindlingStore.holding = false;
    await kindlingStore.idle();
    letGo();
  }

  function lock(options) {
    return new Promise((resolve) => {
      navigator.locks.request(lockName, options, (held) => {
        resolve(!!held);
        return held ? new Promise((release) => { letGo = release; }) : undefined;
      }).catch(() => {
        // Taken by a tab whose player asked to play there (or our own wait given up).
        resolve(false);
        stop(false);
      });
    });
  }

  async function lockPlay(wanted) {
    if (wanted) {
      if (channel) channel.postMessage('handOver');
      const giveUp = new AbortController();
      const handed = await Promise.race([lock({ signal: giveUp.signal }), wait(3000).then(() => false)]);
      if (handed) return true;
      giveUp.abort();
      return lock({ steal: true });
    }
    // A reload of the playing tab may start before the old page's lock is gone: ask a few times.
    for (let i = 0; i < 6; ++i) {
      if (await lock({ ifAvailable: true })) return true;
      await wait(250);
    }
    return false;
  }

  const id = Math.random().toString(36).slice(2);
  const holder = () => {
    try {
      const beat = JSON.parse(localStorage.getItem(heartbeatKey));
      return beat && Date.now() - beat.at < 3000 ? beat.id : null;
    } catch (e) {
      return null;
    }
  };
  const beat = () => {
    try {
      localStorage.setItem(heartbeatKey, JSON.stringify({ id, at: Date.now() }));
    } catch (e) { /* no local storage: every tab plays */ }
  };

  async function beatPlay(wanted) {
    if (wanted && holder()) {
      if (channel) channel.postMessage('handOver');
      for (let i = 0; i < 30 && holder(); ++i) await wait(100);
    }
    if (!wanted && holder()) return false;
    beat();
    const timer = setInterval(() => {
      const now = holder();
      if (now !== null && now !== id) stop(false);
      else beat();
    }, 1000);
    letGo = () => {
      clearInterval(timer);
      if (holder() === id) localStorage.removeItem(heartbeatKey);
    };
    return true;
  }

  async function decide() {
    let wanted = false;
    try {
      wanted = sessionStorage.getItem(wantedFlag) !== null;
      sessionStorage.removeItem(wantedFlag);
    } catch (e) { /* no session storage: nothing was asked */ }
    tab.holding = await (tab.usesLocks ? lockPlay(wanted) : beatPlay(wanted));
    return tab.holding;
  }

  if (channel) channel.onmessage = (e) => { if (e.data === 'handOver') stop(true); };
  // A page back from the browser's page cache let go when it left: it starts again.
  window.addEventListener('pageshow', (e) => { if (e.persisted) location.reload(); });
  tab.decided = decide();
})();
