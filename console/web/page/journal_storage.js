// The game's journal in the browser's storage of the site (localStorage,
// which a page writes at once and keeps however the page goes): the journal
// of the game that goes on, the last game's, and one that could not be
// replayed. The machine (journal_bridge.cpp) reads and grows it; one page of
// the site at a time keeps it (a Web Lock held while the page lives), and a
// page opened meanwhile plays without.
import {kJournalBad, kJournalElsewhere, kJournalHere, kJournalLast,
        kJournalNowhere} from './page_seam.js';

const kPrefix = 'ossin-grillikoju/';
const kJournal = `${kPrefix}journal`;
const kAside = {[kJournalLast]: `${kPrefix}last.journal`, [kJournalBad]: `${kPrefix}journal.bad`};
const kLock = `${kPrefix}journal`;

// The storage holds text: a journal is kept as one character a byte.
function toText(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 8192) {
    text += String.fromCharCode(...bytes.subarray(at, at + 8192));
  }
  return text;
}

function toBytes(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
  return bytes;
}

function usable(storage) {
  try {
    storage.setItem(`${kPrefix}probe`, '');
    storage.removeItem(`${kPrefix}probe`);
    return true;
  } catch (e) {
    return false;
  }
}

// Whether this page holds the site's journal, taking it when no other page
// does; held until the page goes. A page loaded again may find the lock of
// the page it replaces not yet given back: it waits a moment for it. A
// browser without Web Locks has one page.
const kLockWaitMs = 1500;
function requestLock(locks, options) {
  return new Promise((resolve) => {
    locks.request(kLock, options, (lock) => {
      resolve(lock !== null);
      return lock ? new Promise(() => {}) : undefined;
    }).catch(() => resolve(false));
  });
}

async function holdLock(locks) {
  if (!locks) return true;
  if (await requestLock(locks, {ifAvailable: true})) return true;
  if (typeof AbortSignal.timeout !== 'function') return false;
  return requestLock(locks, {signal: AbortSignal.timeout(kLockWaitMs)});
}

// `storage`: the site's (null where the browser keeps nothing for it);
// `notice(text)`: the page says it (the machine's words, in its language).
export async function openJournalStorage({storage, locks = navigator.locks, notice}) {
  let keeper = kJournalNowhere;
  try {
    if (storage && usable(storage)) {
      keeper = (await holdLock(locks)) ? kJournalHere : kJournalElsewhere;
    }
  } catch (e) {
    keeper = kJournalNowhere;
  }
  let text = null;  // the journal as this page last wrote it
  let stopped = false;
  const write = () => {
    try {
      storage.setItem(kJournal, text);
      return true;
    } catch (e) {
      return false;
    }
  };
  return {
    keeper: () => keeper,
    load() {
      const stored = storage.getItem(kJournal);
      return stored === null ? null : toBytes(stored);
    },
    begin(bytes) {
      text = toText(bytes);
      if (!stopped) write();
    },
    keep(size) {
      text = (storage.getItem(kJournal) || '').slice(0, size);
      if (!stopped) write();
    },
    append(bytes) {
      if (stopped) return true;
      text = (text ?? storage.getItem(kJournal) ?? '') + toText(bytes);
      return write();
    },
    setAside(where) {
      const stored = storage.getItem(kJournal);
      if (stored === null || !kAside[where]) return;
      try {
        storage.setItem(kAside[where], stored);
      } catch (e) {
        // No room for the copy: the journal goes all the same.
      }
      storage.removeItem(kJournal);
    },
    notice,
    // The player starts over: this page writes no more, and its game is
    // the last game's.
    startOver() {
      if (keeper !== kJournalHere) return;
      stopped = true;
      this.setAside(kJournalLast);
    },
  };
}
