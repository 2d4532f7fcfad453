// The keys: the hardware keyboard's keydown events, and on a touch screen the
// page's own on-screen keys, into the key queue by the browser's names (the
// machine translates them into the PC's keys). Which element has the focus
// decides who gets a key: the screen takes the keys, the screen's text lets
// the browser copy a selection, the device keyboard's input its own text.

// Keys the browser keeps for itself: full screen, developer tools, and
// Ctrl+R (with Shift too) to reload (F5 is the PC's function key; the
// browser's own button still reloads).
const kBrowserKeys = new Set(['F11', 'F12']);
const kModifierKeys = new Set(['Control', 'Alt', 'Shift', 'Meta', 'AltGraph', 'CapsLock']);

function browserKeeps(e) {
  return e.metaKey || kBrowserKeys.has(e.key) ||
      (e.ctrlKey && !e.altKey && (e.key === 'r' || e.key === 'R'));
}

// Ctrl+C and Ctrl+Insert copy the screen's text while some of it is
// selected; otherwise they are the PC's keys.
function copiesSelection(e, screenText) {
  if (!e.ctrlKey || !['c', 'C', 'Insert'].includes(e.key)) return false;
  const selection = window.getSelection();
  return !selection.isCollapsed && screenText.contains(selection.anchorNode);
}

// `onGesture` runs at each key and touch (sound may start only after one);
// `onDeviceKeys` at the key that brings up the device's own keyboard.
// `pageControls` holds the page's own controls beside the screen (the
// language), whose keys and clicks stay the browser's.
export function attachKeyboard({canvas, screenText, keysPanel, deviceKeys, typing, queue,
                                onGesture, onDeviceKeys, pageControls}) {
  const onPageControl = (e) => pageControls && pageControls.contains(e.target);
  window.addEventListener('keydown', (e) => {
    // With no program left the keys are the browser's again (the status
    // line's link among them).
    if (queue.closed || browserKeeps(e) || copiesSelection(e, screenText) || onPageControl(e)) {
      return;
    }
    // A phone's keyboard names no key (229, "Unidentified") and types into
    // the text input instead; its text arrives as input events.
    if (e.isComposing || e.keyCode === 229 || e.key === 'Unidentified') return;
    // Arrows, Space, Tab and Backspace belong to the machine, not to the
    // page's scrolling and focus, and Alt with a key is the PC's key, not
    // the browser's menu.
    e.preventDefault();
    onGesture();
    if (kModifierKeys.has(e.key)) return;
    queue.pushKey(e.key, e.code, {ctrl: e.ctrlKey, alt: e.altKey, shift: e.shiftKey});
  });

  // A touch screen gets the on-screen keys: from the start where the main
  // pointer is coarse, else from the first touch.
  const touchMode = () => document.body.classList.add('touch');
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) touchMode();
  window.addEventListener('touchstart', touchMode, {passive: true});
  window.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch') touchMode();
    onGesture();
    // The keys, the text input and the page's controls keep the focus (and
    // the device's keyboard stays up); anywhere else the screen takes the keys.
    if (keysPanel.contains(e.target) || onPageControl(e)) return;
    // Over the screen a drag selects its text; a click gives it the keys.
    if (e.target !== typing && e.target !== screenText) canvas.focus();
  });
  window.addEventListener('click', (e) => {
    if (e.target === screenText && window.getSelection().isCollapsed) canvas.focus();
  });
  // Browsers allow sound when a touch ends, not when it begins.
  window.addEventListener('pointerup', onGesture);

  const press = (button) => {
    const key = button.dataset.key;
    queue.pushKey(key, key === 'Pause' ? 'Pause' : '', {ctrl: 'ctrl' in button.dataset});
  };
  for (const button of keysPanel.querySelectorAll('button')) {
    // A key is pressed when the finger comes down, not when it lifts.
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();  // no focus change, no text selection
      onGesture();
      button.pressedByPointer = true;
      button.classList.add('down');
      if (button.dataset.key) press(button);
    });
    for (const type of ['pointerup', 'pointercancel', 'pointerleave']) {
      button.addEventListener(type, () => button.classList.remove('down'));
    }
    button.addEventListener('contextmenu', (e) => e.preventDefault());
    // A screen reader, or a keyboard, activates a key with a click alone.
    button.addEventListener('click', () => {
      const byPointer = button.pressedByPointer;
      button.pressedByPointer = false;
      if (button === deviceKeys) return onDeviceKeys();
      if (!byPointer && button.dataset.key) press(button);
    });
  }
  canvas.focus();
}
