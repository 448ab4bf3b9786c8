// The game for a screen reader: a visually hidden list of real buttons mirrors the buttons a
// touch can reach (pressing one presses the game's), a MONEY button says the money, and a live
// region speaks each panel as it comes (a finished picture, a reward on offer). Never every
// stick: the money is spoken only when asked.
(function () {
  'use strict';
  const refreshMs = 400;
  const access = document.getElementById('access');
  const list = document.getElementById('access-buttons');
  const spoken = document.getElementById('access-announcer');
  if (!access || !list || !spoken) return;

  const buttons = new Map();  // the game's button name -> its element
  let lastSpoken = 0;

  const say = (text) => {
    // A new node each time, so the same words said twice are heard twice.
    const line = document.createElement('p');
    line.textContent = text;
    spoken.replaceChildren(line);
  };

  const moneyButton = document.createElement('button');
  moneyButton.type = 'button';
  moneyButton.textContent = 'MONEY';
  moneyButton.addEventListener('click', () => {
    const gm = window.kindling.command('state GameManager').GameManager;
    if (!gm) return say('No money yet');
    const gems = gm.totalDiamonds;
    say(`${gm.totalMoney.text} coins` + (gems !== undefined ? `, ${gems} gems` : ''));
  });

  const buttonFor = (name) => {
    let button = buttons.get(name);
    if (button) return button;
    button = document.createElement('button');
    button.type = 'button';
    button.dataset.name = name;
    button.addEventListener('click', () => {
      const answer = window.kindling.command(`press ${name}`);
      if (answer.error) say(answer.error);
      refresh();
    });
    buttons.set(name, button);
    return button;
  };

  const refresh = () => {
    let reachable;
    try {
      reachable = window.kindling.buttons();
    } catch (e) {
      return;  // the game is not running (another tab plays, or it has stopped)
    }
    const hadFocus = list.contains(document.activeElement);
    const wanted = [moneyButton];
    const names = new Set();
    for (const b of reachable) {
      if (names.has(b.name)) continue;
      names.add(b.name);
      const button = buttonFor(b.name);
      if (button.textContent !== b.label) button.textContent = b.label;
      wanted.push(button);
    }
    for (const [name, button] of buttons) {
      if (!names.has(name)) { button.remove(); buttons.delete(name); }
    }
    const same = wanted.length === list.children.length && wanted.every((b, i) => list.children[i] === b);
    if (!same) list.replaceChildren(...wanted);
    // A press that closed a panel took its button away: the reader goes on from the first one.
    if (hadFocus && !list.contains(document.activeElement)) (wanted[1] || moneyButton).focus();

    const said = window.kindling.command('state PanelAnnouncer').PanelAnnouncer;
    if (said && said.count < lastSpoken) lastSpoken = 0;  // the screen was made anew
    if (said && said.count > lastSpoken) {
      const fresh = said.recent.filter((line) => line.number > lastSpoken).map((line) => line.text);
      lastSpoken = said.count;
      if (fresh.length) say(fresh.join('. '));
    }
  };

  window.kindling.firstFrame.then(() => {
    access.hidden = false;
    refresh();
    setInterval(refresh, refreshMs);
  });
})();
