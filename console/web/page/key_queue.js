// The keys that the page has seen and the machine has not yet taken, in the
// order they came, and the machine's sleep until the next one. The queue
// holds no more keys than the machine's type-ahead buffer keeps: text
// inserted beyond that is dropped here, as the machine would drop it, so a
// huge insertion costs neither the page's time nor the machine's memory.
import {kAlt, kCtrl, kErase, kKeyNameBytes, kQueuedKeys, kShift, kText} from './page_seam.js';

// A character is at most four bytes of UTF-8: this many fit in a key name.
const kChunkChars = Math.floor((kKeyNameBytes - 1) / 4);

export function makeKeyQueue() {
  const events = [];
  let queuedKeys = 0;  // what the events stand for: a key each, a text's characters
  let wake = null;
  let closed = false;  // no program is left to read keys

  function add(event) {
    events.push(event);
    queuedKeys += event.keys;
    if (wake) wake();
  }

  // A key by the browser's names for it, and the modifiers held.
  function pushKey(key, code, {ctrl = false, alt = false, shift = false} = {}) {
    if (closed || queuedKeys >= kQueuedKeys) return;
    const modifiers = (ctrl ? kCtrl : 0) | (alt ? kAlt : 0) | (shift ? kShift : 0);
    add({key, code, modifiers, keys: 1});
  }

  // Text typed (with `erase`, taken back: the machine erases the keys that
  // it typed, and only those), as its characters in pieces that fit the
  // machine's key names; what the queue has no room for goes.
  function pushText(text, {erase = false} = {}) {
    if (closed) return;
    const room = kQueuedKeys - queuedKeys;
    const chars = [];
    for (const c of text) {
      if (chars.length >= room) break;
      chars.push(c);
    }
    for (let at = 0; at < chars.length; at += kChunkChars) {
      const piece = chars.slice(at, at + kChunkChars);
      add({key: piece.join(''), code: '', modifiers: erase ? kErase : kText, keys: piece.length});
    }
  }

  // The oldest event, {key, code, modifiers}, or null.
  function take() {
    const event = events.shift();
    if (!event) return null;
    queuedKeys -= event.keys;
    return event;
  }

  // Resolves when an event is there, or after `maxMs` (never, for Infinity).
  function wait(maxMs) {
    if (events.length) return Promise.resolve();
    return new Promise((resolve) => {
      const done = () => {
        if (timer !== null) clearTimeout(timer);
        wake = null;
        resolve();
      };
      // A wait without end has no timer: only a key ends it.
      const timer = Number.isFinite(maxMs) ? setTimeout(done, Math.max(0, maxMs)) : null;
      wake = done;
    });
  }

  // The last program has ended: the queue takes no more keys.
  function close() {
    closed = true;
    events.length = 0;
    queuedKeys = 0;
  }

  return {pushKey, pushText, take, wait, close, get closed() { return closed; }};
}
