// The page's language: chosen by the player, never guessed from the browser.
// The address's `?lang=en` chooses it, and so does the control beside the
// screen, which opens the page again in the language it chooses; the choice
// is kept (localStorage) for the page's next visit. Without one the page is
// Finnish, the game's own language. The page's own words (its labels, the
// picture's words for a screen reader, the on-screen keys of the answers)
// are marked here as the machine's texts are, and come in the chosen
// language from catalogues.js, which the build writes from the same .po
// files as the machine's catalogues.
import {catalogues} from './catalogues.js';

export const kSourceLanguage = 'fi';
const kStorageKey = 'grilli-language';

// The marks that xgettext finds: a text of the page in Finnish, and the same
// with the context that tells it from the same words elsewhere.
const MSG = (text) => text;
const MSG_CTX = (context, text) => ({context, text});

const kOwnName = MSG_CTX('the name of this language, in this language', 'suomi');
const kYes = MSG_CTX('the answer yes, typed', 'k');
const kNo = MSG_CTX('the answer no, typed', 'e');

// The page's words and where each goes: an element's attribute, or its text.
const kWords = [
  ['#screen', 'aria-label', MSG('Pelin näyttö')],
  ['#screen-text', 'aria-label', MSG('Näytön teksti')],
  ['#screen-text', 'data-picture',
   MSG('Kuva: MyRonaldsin ravintola palaa yöllä, ja poliisiauto saapuu paikalle.')],
  ['#screen-help', 'text', MSG('Näytön teksti seuraa; uusi teksti luetaan, kun peli odottaa.')],
  ['#keys', 'aria-label', MSG('Näppäimet')],
  ['#break', 'aria-label', MSG('Break (Ctrl+Break)')],
  ['#keys [data-key="Backspace"]', 'aria-label', MSG('Askelpalautin')],
  ['#keys [data-key="ArrowUp"]', 'aria-label', MSG('Nuoli ylös')],
  ['#keys [data-key="ArrowLeft"]', 'aria-label', MSG('Nuoli vasemmalle')],
  ['#keys [data-key="ArrowDown"]', 'aria-label', MSG('Nuoli alas')],
  ['#keys [data-key="ArrowRight"]', 'aria-label', MSG('Nuoli oikealle')],
  ['#device-keys', 'aria-label', MSG('abc: laitteen oma näppäimistö')],
  ['#typing', 'aria-label', MSG('Teksti pelille')],
  ['#language-choice', 'aria-label', MSG('Kieli')],
  ['#new-game', 'text', MSG('Uusi peli')],
  ['#no-room-first', 'text',
   MSG('Peliä ei voitu tallentaa laitteelle pelattavaksi ilman verkkoa: laitteessa ei ole tilaa.')],
  ['#no-room-update', 'text',
   MSG('Pelin uutta versiota ei voitu tallentaa laitteelle: laitteessa ei ole tilaa. Ilman ' +
       'verkkoa peli aukeaa edellisenä versionaan.')],
  ['#notice button', 'text', MSG('Sulje')],
];
// The line under the screen once the game has ended, round its link.
const kEnded = MSG('Peli on päättynyt. %s lataamalla sivu uudelleen.');
const kEndedLink = MSG('Aloita alusta');

function known(code) {
  return code === kSourceLanguage || Object.hasOwn(catalogues, code);
}

// A text of the page in `code`; the text itself in Finnish and where the
// catalogue lacks it.
export function translate(code, text) {
  const key = typeof text === 'string' ? text : `${text.context}\u0004${text.text}`;
  const source = typeof text === 'string' ? text : text.text;
  return (code !== kSourceLanguage && catalogues[code]?.[key]) || source;
}

function stored(storage) {
  try {
    return storage.getItem(kStorageKey);
  } catch (e) {
    return null;  // a browser that keeps nothing
  }
}

function store(storage, code) {
  try {
    storage.setItem(kStorageKey, code);
  } catch (e) {
    // The choice holds for this visit only.
  }
}

// The language of this visit: the address's, then the one kept, then
// Finnish. A language the address names is kept for the next visit.
export function chooseLanguage(location, storage) {
  const asked = new URLSearchParams(location.search).get('lang');
  if (asked !== null) {
    if (known(asked)) {
      store(storage, asked);
      return asked;
    }
    console.warn(`Ossin Grillikoju: no language "${asked}"; the game is in Finnish`);
  }
  const kept = stored(storage);
  return known(kept) ? kept : kSourceLanguage;
}

// Every language, by its code, with the name it gives itself.
export function languages() {
  return [kSourceLanguage, ...Object.keys(catalogues)].map(
      (code) => ({code, name: translate(code, kOwnName)}));
}

// The answers' letters on the on-screen keys: the language's own.
export function answerKeys(code) {
  return {yes: translate(code, kYes), no: translate(code, kNo)};
}

// Writes the page's words in `code` into the document.
export function applyLanguage(document, code) {
  document.documentElement.lang = code;
  for (const [selector, where, text] of kWords) {
    for (const element of document.querySelectorAll(selector)) {
      if (where === 'text') {
        element.textContent = translate(code, text);
      } else {
        element.setAttribute(where, translate(code, text));
      }
    }
  }
  const {yes, no} = answerKeys(code);
  for (const [button, letter] of [['#key-yes', yes], ['#key-no', no]]) {
    const element = document.querySelector(button);
    if (!element) continue;
    element.dataset.key = letter;
    element.textContent = letter;
  }
  const ended = document.getElementById('ended');
  if (ended) {
    const [before, after] = translate(code, kEnded).split('%s');
    const link = document.createElement('a');
    link.href = '';
    link.textContent = translate(code, kEndedLink);
    ended.replaceChildren(before ?? '', link, after ?? '');
  }
}

// The control beside the screen: one option a language; choosing one keeps
// it and opens the page again in it (the game starts again).
export function attachLanguageChoice(select, code, location, storage) {
  for (const {code: each, name} of languages()) {
    const option = document.createElement('option');
    option.value = each;
    option.textContent = name;
    option.lang = each;
    select.append(option);
  }
  select.value = code;
  select.addEventListener('change', () => {
    store(storage, select.value);
    const address = new URL(location.href);
    address.searchParams.set('lang', select.value);
    location.assign(address.href);
  });
}
