// The device's own keyboard (a phone's): it comes up for the page's hidden
// text input, and what it types there goes into the key queue as text, never
// staying in the input. Such keyboards send no key names, only the text they
// insert (a whole word at a time as they compose) and their editing
// commands.

// Returns the key that brings the keyboard up and puts it away again.
export function attachDeviceKeyboard({typing, deviceKeys, queue}) {
  let composed = '';  // the text of the composition so far, already sent
  // A composition is sent as it grows: what changed since the last update,
  // the old end taken back and the new one typed. The machine erases only
  // the keys that the old end typed: a dead key's accent, or a letter the PC
  // has not, typed nothing, and what was typed before the composition stays.
  const compose = (data) => {
    const from = [...composed], to = [...(data || '')];
    let same = 0;
    while (same < from.length && same < to.length && from[same] === to[same]) same++;
    if (same < from.length) queue.pushText(from.slice(same).join(''), {erase: true});
    if (same < to.length) queue.pushText(to.slice(same).join(''));
    composed = data || '';
  };
  typing.addEventListener('compositionstart', () => { composed = ''; });
  typing.addEventListener('compositionupdate', (e) => compose(e.data));
  typing.addEventListener('compositionend', (e) => {
    compose(e.data);
    composed = '';
    setTimeout(() => { typing.value = ''; }, 0);
  });
  typing.addEventListener('beforeinput', (e) => {
    if (e.isComposing || e.inputType.startsWith('insertComposition')) return;
    e.preventDefault();
    if (e.inputType.startsWith('deleteContentBackward')) {
      queue.pushKey('Backspace', '');
    } else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
      queue.pushKey('Enter', '');
    } else if (e.data) {
      queue.pushText(e.data);
    }
  });
  // A browser that cannot cancel the insertion: take what it inserted.
  typing.addEventListener('input', (e) => {
    if (e.isComposing || (e.inputType || '').startsWith('insertComposition')) return;
    if (typing.value) queue.pushText(typing.value);
    typing.value = '';
  });
  const pressed = (on) => deviceKeys.setAttribute('aria-pressed', String(on));
  typing.addEventListener('focus', () => pressed(true));
  typing.addEventListener('blur', () => pressed(false));

  return function toggle() {
    if (document.activeElement === typing) {
      typing.blur();
    } else {
      typing.value = '';
      typing.focus({preventScroll: true});
    }
  };
}
