// The page's control that starts a new game instead of the one that goes on
// (its journal set aside as the last game's): outside the PC's screen, and
// on a phone among the on-screen keys too. A first press asks, a second one
// within a few seconds starts over, so that a slip of a finger loses
// nothing.

import {translate} from './page_language.js';

const kConfirmMs = 4000;
// The marks that xgettext finds (see page_language.js).
const MSG = (text) => text;
const kConfirm = MSG('Uusi peli? Paina uudelleen');

// `buttons`: the controls; `journal`: the page's journal storage; `language`:
// the page's; `startOver`: opens the page again (a reload) once the game is
// set aside.
export function attachNewGame({buttons, journal, language,
                               startOver = () => location.reload()}) {
  let asked = 0;
  const labels = new Map();
  const ask = () => {
    for (const button of buttons) {
      labels.set(button, button.textContent);
      button.textContent = translate(language, kConfirm);
    }
    asked = setTimeout(settle, kConfirmMs);
  };
  const settle = () => {
    clearTimeout(asked);
    asked = 0;
    for (const button of buttons) {
      if (labels.has(button)) button.textContent = labels.get(button);
    }
  };
  for (const button of buttons) {
    button.addEventListener('click', (e) => {
      e.preventDefault();
      if (!asked) {
        ask();
        return;
      }
      settle();
      journal.startOver();
      startOver();
    });
  }
}
