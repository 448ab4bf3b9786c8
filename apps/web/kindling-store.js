// The game's saves in IndexedDB: every item read once before the game starts, every write its
// own transaction asked to reach the disk (strict durability), counted done only once it
// committed. Local storage is only where an earlier version left its save: moved over once.
// Without IndexedDB (some private windows) the game plays from what it finds and saves nothing.
(function () {
  'use strict';
  const name = 'kindling';
  const table = 'items';
  const movedMark = 'kindling.movedFromLocalStorage';
  let db = null;
  let settled = Promise.resolve();

  const store = globalThis.kindlingStore = {
    available: false,
    // False while another tab plays: writes are dropped, so only one tab ever saves.
    holding: true,
    items: new Map(),
    requested: 0,
    committed: 0,
    committedAt: 0,
    failed: 0,
    // True while every item's newest write committed: a refused write of one item is not
    // made good by a later write of another.
    lastOk: true,
    quotaFull: false,
    refused: new Set(),
    moved: 0,
    problem: '',
    // Starts the write of the item `key`: its number, 0 when nothing is written, -1 when the
    // browser would not begin the transaction.
    put(key, text) {
      this.items.set(key, text);
      if (!this.available || !this.holding) return 0;
      const number = ++this.requested;
      let commit;
      try {
        const tx = db.transaction(table, 'readwrite', { durability: 'strict' });
        tx.objectStore(table).put(text, key);
        commit = done(tx);
        // Commits now rather than at the end of this task: a page closing in between would lose it.
        if (tx.commit) tx.commit();
      } catch (e) {
        this.settle(number, key, e);
        return -1;
      }
      settled = settled.then(() => commit).then(() => this.settle(number, key, null), (e) => this.settle(number, key, e));
      return number;
    },
    settle(number, key, error) {
      if (error) {
        this.refused.add(key);
        this.failed += 1;
        this.quotaFull = error.name === 'QuotaExceededError';
        console.warn(`save ${number} not kept: ${error.name || error}`);
      } else {
        this.refused.delete(key);
        this.committed = number;
        this.committedAt = Date.now();
        if (this.refused.size === 0) this.quotaFull = false;
        // There is room again: what was refused goes again, as it is now.
        for (const other of [...this.refused]) {
          this.refused.delete(other);
          this.put(other, this.items.get(other));
        }
      }
      this.lastOk = this.refused.size === 0;
    },
    // Whether the browser promised not to clear the saves; asked for by keep().
    persisted: false,
    keep() {
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().then((kept) => { this.persisted = kept; }, () => {});
    },
    // Resolves once every write asked for so far has committed or failed.
    idle: () => settled,
  };

  const request = (r) => new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const done = (tx) => new Promise((resolve, reject) => {
    tx.oncomplete = resolve;
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error || new Error('the save was aborted'));
  });

  const oldItems = () => {
    try {
      const found = [];
      for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        if (key === name || key.startsWith(name + '.')) found.push([key, localStorage.getItem(key)]);
      }
      return found;
    } catch (e) {
      return [];
    }
  };

  // One transaction copies the old items with the mark that they were copied; only after it
  // committed are they removed from local storage, so a move cut short is simply made again.
  async function moveFromLocalStorage() {
    const old = oldItems();
    if (!store.items.has(movedMark) && old.length > 0) {
      const fresh = old.filter(([key]) => !store.items.has(key));
      const tx = db.transaction(table, 'readwrite', { durability: 'strict' });
      for (const [key, text] of fresh) tx.objectStore(table).put(text, key);
      const at = new Date().toISOString();
      tx.objectStore(table).put(at, movedMark);
      await done(tx);
      for (const [key, text] of fresh) store.items.set(key, text);
      store.items.set(movedMark, at);
      store.moved = fresh.length;
    }
    for (const [key] of old) {
      try {
        localStorage.removeItem(key);
      } catch (e) { /* left for the next start */ }
    }
  }

  async function open() {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser keeps no IndexedDB here');
    const opening = indexedDB.open(name, 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore(table);
    db = await request(opening);
    // A newer version of the game in another tab wants the database: let it.
    db.onversionchange = () => db.close();
    const tx = db.transaction(table);
    const [keys, values] = await Promise.all([request(tx.objectStore(table).getAllKeys()), request(tx.objectStore(table).getAll())]);
    keys.forEach((key, i) => store.items.set(key, values[i]));
    if (store.holding) await moveFromLocalStorage();
    store.available = true;
    if (navigator.storage && navigator.storage.persisted) store.persisted = await navigator.storage.persisted().catch(() => false);
  }

  // Read only once it is known whether this tab plays: a tab taking play over reads after the
  // other tab's last save committed.
  const decided = globalThis.kindlingTab ? kindlingTab.decided : Promise.resolve(true);
  store.ready = decided.then((holding) => {
    store.holding = holding;
    return open();
  }).catch((e) => {
    store.problem = String(e && e.message || e);
    console.warn(`progress cannot be saved: ${store.problem}`);
    // Play from whatever an earlier version left, without writing.
    for (const [key, text] of oldItems()) if (!store.items.has(key)) store.items.set(key, text);
  });
})();
