// The page's half of the web platform: the canvas, the keyboard queue, the
// wait that the machine sleeps in, the speaker and the printed report. The
// machine reaches it through the global `grilliPage` (page_bridge.cpp).
//
// The browser tests may set `window.grilliTest` before the page loads:
//   clockSeconds  a fixed time of day for the machine's clock
//   vgaFrame      a fixed VGA frame counter, for steady blink and cursor
// and read back from it:
//   tones         every tone the machine scheduled: {hertz, seconds, start}
//   firstFrameMs  performance.now() when the first frame was shown
//   frames        how many frames were put on the canvas
//   waiting       true while the machine sleeps with no key waiting
//   exitStatus    the last program's exit status, once it has ended
'use strict';

const grilliPage = (() => {
  const test = window.grilliTest || null;
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', {alpha: false});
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

  function onKeyDown(e) {
    // With no program left the keys are the browser's again (the status
    // line's link among them).
    if (ended || browserKeeps(e)) return;
    // Arrows, Space, Tab and Backspace belong to the machine, not to the
    // page's scrolling and focus.
    e.preventDefault();
    unlockAudio();
    if (e.isComposing || modifierKeys.has(e.key)) return;
    events.push({
      key: e.key,
      code: e.code,
      modifiers: (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.shiftKey ? 4 : 0),
    });
    if (wake) wake();
  }
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('pointerdown', () => canvas.focus());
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
  let image = null;
  function showFrame(rgba, width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = null;
    }
    if (!image) image = context.createImageData(width, height);
    image.data.set(rgba);
    context.putImageData(image, 0, 0);
    if (test) {
      if (test.firstFrameMs === undefined) test.firstFrameMs = performance.now();
      test.frames = (test.frames || 0) + 1;
    }
  }

  function fixedVgaFrame() {
    return test && typeof test.vgaFrame === 'number' ? test.vgaFrame : -1;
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
  function unlockAudio() {
    if (audio) {
      if (audio.state === 'suspended') audio.resume();
      return;
    }
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    audio = new AudioContext();
    toneEnd = 0;  // from now on in the audio clock's time
    volume = audio.createGain();
    volume.gain.value = 0.08;
    volume.connect(audio.destination);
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
    if (audio) square(hertz, start, seconds);
    if (test) (test.tones = test.tones || []).push({hertz, seconds, start});
  }

  function bell() {
    if (audio) square(800, audio.currentTime, 0.2);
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
    programsEnded, takeKeyEvent, waitForKeyEvent, showFrame, fixedVgaFrame, secondsSinceMidnight, playTone,
    bell, openReport,
  };
})();
