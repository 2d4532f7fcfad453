// The PC's speaker through Web Audio: square waves, each tone starting where
// the one before it ends. Browsers start sound only after a gesture: the
// first key or touch opens it (`unlock`).

// A running audio context keeps the browser's audio service mixing silence:
// it is suspended once the last sound has been over this long, and resumed
// for the next one (the page has had its gesture by then).
const kAudioHoldMs = 2000;
// The machine asks for the next tone when its clock says the last one is
// over; the sound runs this much behind it so that the request is never too
// late for a seamless start.
const kToneLeadSeconds = 0.1;
const kVolume = 0.08;
const kBellHertz = 800;
const kBellSeconds = 0.2;

export function makeSpeaker() {
  let audio = null;
  let volume = null;
  let toneEnd = 0;
  let audioIdle = null;
  let bellEnd = 0;

  function wake(soundEnd) {
    if (audio.state === 'suspended') audio.resume();
    if (audioIdle !== null) clearTimeout(audioIdle);
    const ms = Math.max(0, (soundEnd - audio.currentTime) * 1000) + kAudioHoldMs;
    audioIdle = setTimeout(() => {
      audioIdle = null;
      if (audio.state === 'running') audio.suspend();
    }, ms);
  }

  function unlock() {
    if (audio) {
      if (audio.state === 'suspended') wake(toneEnd);
      return;
    }
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    audio = new AudioContext();
    toneEnd = 0;  // from now on in the audio clock's time
    volume = audio.createGain();
    volume.gain.value = kVolume;
    volume.connect(audio.destination);
    wake(0);
  }

  function square(hertz, start, seconds) {
    const osc = audio.createOscillator();
    osc.type = 'square';
    osc.frequency.value = hertz;
    osc.connect(volume);
    osc.start(start);
    osc.stop(start + seconds);
  }

  // Schedules the tone after the one before it (or a moment from now) and
  // returns when it starts, on the audio clock once there is sound.
  function playTone(hertz, seconds) {
    const now = audio ? audio.currentTime : performance.now() / 1000;
    const start = toneEnd > now ? toneEnd : now + kToneLeadSeconds;
    toneEnd = start + seconds;
    if (audio) {
      wake(toneEnd);
      square(hertz, start, seconds);
    }
    return start;
  }

  // A bell while the bell sounds is the same sound, as on the PC's one
  // speaker: a line typed full by a paste rings once, not once a key.
  function bell() {
    if (!audio || audio.currentTime < bellEnd) return;
    bellEnd = audio.currentTime + kBellSeconds;
    wake(bellEnd);
    square(kBellHertz, audio.currentTime, kBellSeconds);
  }

  return {unlock, playTone, bell};
}
