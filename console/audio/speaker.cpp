#include "console/audio/speaker.h"

#include <SDL.h>

#include <cmath>
#include <mutex>

namespace audio {

namespace {

// ALSA's library reports on standard error every device its configuration
// names and the machine lacks; none of it is the player's business, and
// SDL says what matters (no device: the speaker is silent).
void ignoreAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                     const char* /*format*/, ...) {}

void quietAlsa() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The library SDL loads when it tries ALSA; none to quiet without it.
    void* alsa = SDL_LoadObject("libasound.so.2");
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto* set =
            reinterpret_cast<SetHandler>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler"))) {
      set(&ignoreAlsaError);
    }
    // Kept loaded: the handler must outlive every use of the library.
  });
}

}  // namespace

Speaker::Speaker() { open(); }

Speaker::~Speaker() { close(); }

void Speaker::open() {
  if (device_ != 0) return;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Ossin Grillikoju");
  quietAlsa();
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    subsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &Speaker::fill;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ != 0) {
    SDL_PauseAudioDevice(device_, 0);
  } else {
    // Silent from now on: nor should the driver's device watch keep running.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
}

void Speaker::fill(void* self, std::uint8_t* stream, int bytes) {
  auto* speaker = static_cast<Speaker*>(self);
  const std::lock_guard lock(speaker->mutex_);
  speaker->tones_.fill(reinterpret_cast<std::int16_t*>(stream),
                       static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

void Speaker::close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  // What was queued for the device goes with it.
  const std::lock_guard lock(mutex_);
  tones_ = ToneQueue(kRate, kAmplitude);
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
}

void Speaker::play(int hertz, double seconds) {
  if (device_ == 0) return;
  const std::lock_guard lock(mutex_);
  tones_.push(hertz, seconds);
}

double Speaker::queuedSeconds() const {
  if (device_ == 0) return 0;
  const std::lock_guard lock(mutex_);
  return static_cast<double>(tones_.queuedSamples()) / kRate;
}

}  // namespace audio
