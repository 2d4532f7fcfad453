// The page's half of the web platform: the screen (through its painter,
// screen_painter.js), the keyboard queue (with
// the on-screen keys and the device's own keyboard of a touch screen), the
// wait that the machine sleeps in, the screen's text for a screen reader,
// the speaker and the printed report. The
// machine reaches it through the global `grilliPage` (page_bridge.cpp).
//
// The browser tests may set `window.grilliTest` before the page loads:
//   clockSeconds  a fixed time of day for the machine's clock
//   vgaFrame      a fixed VGA frame counter, for steady blink and cursor
//                 (it may be changed, or cleared, while the page runs)
// and read back from it:
//   tones         every tone the machine scheduled: {hertz, seconds, start}
//   firstFrameMs  performance.now() when the first frame was on the canvas
//   waiting       true while the machine sleeps with no key waiting
//   exitStatus    the last program's exit status, once it has ended
//   screenText    the screen's text as the page holds it for its reader
//   announcements how many times something new was announced
//   announcedOver the screen's text when the last announcement was made
'use strict';

const grilliPage = (() => {
  const test = window.grilliTest || null;
  const canvas = document.getElementById('screen');
  const screenText = document.getElementById('screen-text');
  const events = [];
  let wake = null;
  let ended = false;  // no program is left to read keys

  // ---- keys ----
  // Keys the browser keeps for itself: full screen, developer tools, and
  // Ctrl+R to reload (F5 is the PC's function key; the browser's own button
  // still reloads).
  const browserKeys = new Set(['F11', 'F12']);
  const modifierKeys = new Set(['Control', 'Alt', 'Shift', 'Meta', 'AltGraph', 'CapsLock']);
  function browserKeeps(e) {
    return e.metaKey || browserKeys.has(e.key) ||
        (e.ctrlKey && !e.altKey && (e.key === 'r' || e.key === 'R'));
  }

  const kCtrl = 1, kAlt = 2, kShift = 4, kText = 8;  // page_bridge.h

  function pushEvent(key, code, modifiers) {
    if (ended) return;
    events.push({key, code, modifiers});
    if (wake) wake();
  }

  // Ctrl+C and Ctrl+Insert copy the screen's text while some of it is
  // selected; otherwise they are the PC's keys.
  function copiesSelection(e) {
    if (!e.ctrlKey || !['c', 'C', 'Insert'].includes(e.key)) return false;
    const selection = window.getSelection();
    return !selection.isCollapsed && screenText && screenText.contains(selection.anchorNode);
  }

  function onKeyDown(e) {
    // With no program left the keys are the browser's again (the status
    // line's link among them).
    if (ended || browserKeeps(e) || copiesSelection(e)) return;
    // A phone's keyboard names no key (229, "Unidentified") and types into
    // the text input instead; its text arrives as input events.
    if (e.isComposing || e.keyCode === 229 || e.key === 'Unidentified') return;
    // Arrows, Space, Tab and Backspace belong to the machine, not to the
    // page's scrolling and focus, and Alt with a key is the PC's key, not
    // the browser's menu.
    e.preventDefault();
    unlockAudio();
    if (modifierKeys.has(e.key)) return;
    pushEvent(e.key, e.code,
              (e.ctrlKey ? kCtrl : 0) | (e.altKey ? kAlt : 0) | (e.shiftKey ? kShift : 0));
  }
  window.addEventListener('keydown', onKeyDown);

  // Text that the device's own keyboard inserted, as the PC keys that type
  // it (the machine turns each character into its key).
  function pushText(text) {
    const chars = [...text];
    // A bridge buffer holds 63 bytes: at most 15 characters at a time.
    for (let i = 0; i < chars.length; i += 15) {
      pushEvent(chars.slice(i, i + 15).join(''), '', kText);
    }
  }

  // ---- touch ----
  // A touch screen gets the on-screen keys: from the start where the main
  // pointer is coarse, else from the first touch.
  const keysPanel = document.getElementById('keys');
  const typing = document.getElementById('typing');
  const deviceKeys = document.getElementById('device-keys');
  function touchMode() { document.body.classList.add('touch'); }
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) touchMode();
  window.addEventListener('touchstart', touchMode, {passive: true});
  window.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch') touchMode();
    unlockAudio();
    // The keys and the text input keep the focus (and the device's keyboard
    // stays up); anywhere else the screen takes the keys.
    if (keysPanel && keysPanel.contains(e.target)) return;
    // Over the screen a drag selects its text; a click gives it the keys.
    if (e.target !== typing && e.target !== screenText) canvas.focus();
  });
  window.addEventListener('click', (e) => {
    if (e.target === screenText && window.getSelection().isCollapsed) canvas.focus();
  });
  // Browsers allow sound when a touch ends, not when it begins.
  window.addEventListener('pointerup', unlockAudio);

  function pressButton(button) {
    const key = button.dataset.key;
    pushEvent(key, key === 'Pause' ? 'Pause' : '', 'ctrl' in button.dataset ? kCtrl : 0);
  }

  if (keysPanel) {
    for (const button of keysPanel.querySelectorAll('button')) {
      // A key is pressed when the finger comes down, not when it lifts.
      button.addEventListener('pointerdown', (e) => {
        e.preventDefault();  // no focus change, no text selection
        unlockAudio();
        button.pressedByPointer = true;
        button.classList.add('down');
        if (button.dataset.key) pressButton(button);
      });
      for (const type of ['pointerup', 'pointercancel', 'pointerleave']) {
        button.addEventListener(type, () => button.classList.remove('down'));
      }
      button.addEventListener('contextmenu', (e) => e.preventDefault());
      // A screen reader, or a keyboard, activates a key with a click alone.
      button.addEventListener('click', (e) => {
        const byPointer = button.pressedByPointer;
        button.pressedByPointer = false;
        if (button === deviceKeys) return toggleDeviceKeyboard();
        if (!byPointer && button.dataset.key) pressButton(button);
      });
    }
  }

  // The device's own keyboard comes up for the hidden text input; what it
  // types never stays there.
  function toggleDeviceKeyboard() {
    if (document.activeElement === typing) {
      typing.blur();
    } else {
      typing.value = '';
      typing.focus({preventScroll: true});
    }
  }
  if (typing) {
    let composed = '';  // the text of the composition so far, already sent
    // A composition is sent as it grows: what changed since the last update,
    // as Backspaces and the new characters.
    const compose = (data) => {
      const from = [...composed], to = [...(data || '')];
      let same = 0;
      while (same < from.length && same < to.length && from[same] === to[same]) same++;
      for (let i = same; i < from.length; i++) pushEvent('Backspace', '', 0);
      if (same < to.length) pushText(to.slice(same).join(''));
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
        pushEvent('Backspace', '', 0);
      } else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
        pushEvent('Enter', '', 0);
      } else if (e.data) {
        pushText(e.data);
      }
    });
    // A browser that cannot cancel the insertion: take what it inserted.
    typing.addEventListener('input', (e) => {
      if (e.isComposing || (e.inputType || '').startsWith('insertComposition')) return;
      if (typing.value) pushText(typing.value);
      typing.value = '';
    });
    const pressed = (on) => deviceKeys && deviceKeys.setAttribute('aria-pressed', String(on));
    typing.addEventListener('focus', () => pressed(true));
    typing.addEventListener('blur', () => pressed(false));
  }
  canvas.focus();

  function takeKeyEvent() { return events.shift() || null; }

  function waitForKeyEvent(maxMs) {
    if (events.length) return Promise.resolve();
    return new Promise((resolve) => {
      const done = () => {
        if (timer !== null) clearTimeout(timer);
        wake = null;
        if (test) test.waiting = false;
        resolve();
      };
      // A wait without end (Infinity) has no timer: only a key ends it.
      const timer = Number.isFinite(maxMs) ? setTimeout(done, Math.max(0, maxMs)) : null;
      wake = done;
      if (test) test.waiting = true;
    });
  }

  // ---- screen ----
  // The screen's painter (screen_painter.js) owns the canvas: in a worker of
  // its own where the browser can hand a canvas to one, so that the blink
  // never wakes the page, else here. A blinking screen comes as the picture
  // of each phase, which the painter keeps and flips between on the VGA's
  // frame counter: the machine is not woken for the blink, and nothing is
  // rendered again.
  const painter = (() => {
    if (canvas.transferControlToOffscreen && window.Worker) {
      const offscreen = canvas.transferControlToOffscreen();
      const worker = new Worker('screen_painter.js');
      worker.postMessage({canvas: offscreen, originMs: performance.timeOrigin}, [offscreen]);
      worker.onmessage = (e) => { if (e.data.shown) firstFrameShown(); };
      const send = (message, picture) => worker.postMessage(message, [picture.rgba.buffer]);
      return {
        show: (picture) => send({show: picture}, picture),
        keep: (index, picture) => send({keep: index, picture}, picture),
        blink: (schedule) => worker.postMessage({blink: schedule}),
        setFixedFrame: (frame) => worker.postMessage({fixedFrame: frame}),
      };
    }
    const onPage = makeScreenPainter(canvas.getContext('2d', {alpha: false}),
                                     () => performance.now());
    let shown = false;
    const told = (f) => (arg) => {
      f(arg);
      if (!shown) firstFrameShown();
      shown = true;
    };
    return {...onPage, show: told(onPage.show), blink: told(onPage.blink)};
  })();

  function firstFrameShown() {
    if (test && test.firstFrameMs === undefined) test.firstFrameMs = performance.now();
  }

  // The machine's pixels stay in its memory: the painter gets a copy.
  function pictureOf(rgba, width, height) { return {width, height, rgba: rgba.slice()}; }

  function showFrame(rgba, width, height) {
    painter.show(pictureOf(rgba, width, height));
  }

  function keepPhase(index, rgba, width, height) {
    painter.keep(index, pictureOf(rgba, width, height));
  }

  // `rate`: the VGA's frames a second; step k of `step` frames shows the
  // kept picture pictures[k % pictures.length], as the machine worked it out.
  function startBlink(rate, step, pictures) {
    painter.blink({rate, step, pictures});
  }

  function fixedVgaFrame() {
    return test && typeof test.vgaFrame === 'number' ? test.vgaFrame : -1;
  }

  // The browser tests fix the frame counter, and free it, as the page runs:
  // the painter follows.
  if (test) {
    let vgaFrame = test.vgaFrame;
    Object.defineProperty(test, 'vgaFrame', {
      get: () => vgaFrame,
      set: (frame) => {
        vgaFrame = frame;
        painter.setFixedFrame(fixedVgaFrame());
      },
    });
    painter.setFixedFrame(fixedVgaFrame());
  }

  // ---- the screen's text ----
  // Hidden from the eye but there for a screen reader, and for selecting and
  // copying: the screen's rows, or the page's words for the picture. What is
  // new on the screen is announced, politely.
  const news = document.getElementById('news');
  // The text lies over the canvas cell over cell: rows as high as the
  // canvas's rows, characters stretched to its columns.
  const measure = document.createElement('canvas').getContext('2d');
  function fitText() {
    if (!screenText) return;
    const rowHeight = canvas.clientHeight / 25;
    if (!(rowHeight > 0)) return;
    screenText.style.fontSize = `${rowHeight}px`;
    screenText.style.lineHeight = `${rowHeight}px`;
    screenText.style.left = `${canvas.offsetLeft}px`;
    screenText.style.top = `${canvas.offsetTop}px`;
    measure.font = `${rowHeight}px ${getComputedStyle(screenText).fontFamily}`;
    const advance = measure.measureText('M'.repeat(80)).width / 80;
    if (advance > 0) screenText.style.transform = `scaleX(${canvas.clientWidth / 80 / advance})`;
  }
  if (window.ResizeObserver) new ResizeObserver(fitText).observe(canvas);
  fitText();
  function showText(text, newText, picture) {
    const shown = picture ? (screenText && screenText.dataset.picture) || '' : text;
    if (screenText) screenText.textContent = shown;
    const told = picture ? shown : newText;
    if (news && told) {
      // A fresh node, so that the same words said again are read again.
      const line = document.createElement('p');
      line.textContent = told;
      news.replaceChildren(line);
    }
    if (test) {
      test.screenText = shown;
      if (told) {
        test.announcements = (test.announcements || 0) + 1;
        test.announcedOver = shown;
      }
    }
  }

  // ---- clock ----
  function secondsSinceMidnight() {
    if (test && typeof test.clockSeconds === 'number') return test.clockSeconds;
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() +
        d.getMilliseconds() / 1000;
  }

  // ---- speaker ----
  // Browsers start sound only after a gesture: the first key opens it.
  let audio = null;
  let volume = null;
  let toneEnd = 0;
  // A running audio context keeps the browser's audio service mixing
  // silence: it is suspended once the last sound has been over this long,
  // and resumed for the next one (the page has had its gesture by then).
  const kAudioHoldMs = 2000;
  let audioIdle = null;
  function wakeAudio(soundEnd) {
    if (audio.state === 'suspended') audio.resume();
    if (audioIdle !== null) clearTimeout(audioIdle);
    const ms = Math.max(0, (soundEnd - audio.currentTime) * 1000) + kAudioHoldMs;
    audioIdle = setTimeout(() => {
      audioIdle = null;
      if (audio.state === 'running') audio.suspend();
    }, ms);
  }

  function unlockAudio() {
    if (audio) {
      if (audio.state === 'suspended') wakeAudio(toneEnd);
      return;
    }
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    audio = new AudioContext();
    toneEnd = 0;  // from now on in the audio clock's time
    volume = audio.createGain();
    volume.gain.value = 0.08;
    volume.connect(audio.destination);
    wakeAudio(0);
  }

  function square(hertz, start, seconds) {
    const osc = audio.createOscillator();
    osc.type = 'square';
    osc.frequency.value = hertz;
    osc.connect(volume);
    osc.start(start);
    osc.stop(start + seconds);
  }

  // Each tone starts where the one before it ends, so a run of tones plays
  // without gaps at the machine's own lengths. The machine asks for the next
  // tone when its clock says the last one is over; the sound runs this much
  // behind it so that the request is never too late for a seamless start.
  const kToneLeadSeconds = 0.1;
  function playTone(hertz, seconds) {
    const now = audio ? audio.currentTime : performance.now() / 1000;
    const start = toneEnd > now ? toneEnd : now + kToneLeadSeconds;
    toneEnd = start + seconds;
    if (audio) {
      wakeAudio(toneEnd);
      square(hertz, start, seconds);
    }
    if (test) (test.tones = test.tones || []).push({hertz, seconds, start});
  }

  function bell() {
    if (!audio) return;
    wakeAudio(audio.currentTime + 0.2);
    square(800, audio.currentTime, 0.2);
  }

  // ---- printer ----
  // The printed report opens as a plain-text page of its own, which the
  // browser's print dialog prints. Where a popup blocker refuses the page,
  // the report is downloaded as a text file instead; false when the browser
  // can do neither.
  const kReportFile = 'grillikoju.txt';
  const kReportKeepMs = 60000;

  function downloadReport(url) {
    const link = document.createElement('a');
    if (!('download' in link)) return false;
    link.href = url;
    link.download = kReportFile;
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    return true;
  }

  function openReport(text) {
    try {
      const url = URL.createObjectURL(new Blob([text], {type: 'text/plain;charset=utf-8'}));
      // The new page or the download may read the address a while later.
      setTimeout(() => URL.revokeObjectURL(url), kReportKeepMs);
      return !!window.open(url, '_blank') || downloadReport(url);
    } catch (e) {
      return false;
    }
  }

  // The screen stays as the last program left it; the status line under it
  // tells that the game is over and how to start it again.
  function programsEnded(status) {
    ended = true;
    events.length = 0;
    const line = document.getElementById('ended');
    if (line) {
      document.body.classList.add('ended');
      line.hidden = false;
    }
    if (test) test.exitStatus = status;
  }

  return {
    programsEnded, takeKeyEvent, waitForKeyEvent, showFrame, keepPhase, startBlink, showText,
    secondsSinceMidnight, playTone, bell, openReport,
  };
})();
