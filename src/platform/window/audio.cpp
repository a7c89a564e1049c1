#include "platform/window/audio.h"

#include <algorithm>
#include <cmath>

namespace {

// Correction of a step of the band-limited square wave (polynomial BLEP), so the edges do
// not alias into a buzz.
double Blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Square(double phase, double dt) {
  double y = phase < 0.5 ? 1.0 : -1.0;
  y += Blep(phase, dt);
  double half = phase + 0.5;
  if (half >= 1.0) half -= 1.0;
  y -= Blep(half, dt);
  return y;
}

void Callback(void* user, Uint8* stream, int len) {
  auto* voice = static_cast<SpeakerVoice*>(user);
  VoiceRender(*voice, reinterpret_cast<int16_t*>(stream), len / int(sizeof(int16_t)));
}

}  // namespace

void VoiceInit(SpeakerVoice& v, int rate) {
  v = SpeakerVoice{};
  v.rate = rate;
  v.rampSamples = std::max(1, rate / 500);
}

bool VoiceQueue(SpeakerVoice& v, int hz, int ms) {
  if (ms <= 0) return true;
  if (v.count == VoiceQueueSize) return false;
  int64_t total = int64_t(ms) * v.rate + v.carry;
  int64_t samples = total / 1000;
  v.carry = total % 1000;
  if (samples == 0) return true;
  v.queue[(v.head + v.count) % VoiceQueueSize] = {hz, samples};
  v.count++;
  v.pendingSamples += samples;
  return true;
}

void VoiceRender(SpeakerVoice& v, int16_t* out, int n) {
  const double step = 1.0 / v.rampSamples;
  for (int i = 0; i < n; i++) {
    if (v.count == 0) {
      out[i] = 0;
      v.level = 0;
      continue;
    }
    ToneSegment& seg = v.queue[v.head];
    if (seg.hz <= 0 || seg.hz * 2 >= v.rate) {
      out[i] = 0;
      v.level = 0;
    } else {
      // Fade out over the last samples only when silence follows; a following tone takes
      // over at full level and in phase.
      const ToneSegment& next = v.queue[(v.head + 1) % VoiceQueueSize];
      bool followed = v.count > 1 && next.hz > 0 && next.hz * 2 < v.rate;
      double cap = followed ? 1.0 : double(seg.samples) * step;
      v.level = std::min({v.level + step, cap, 1.0});
      double dt = double(seg.hz) / v.rate;
      out[i] = int16_t(std::lround(v.amplitude * v.level * Square(v.phase, dt)));
      v.phase += dt;
      if (v.phase >= 1.0) v.phase -= 1.0;
    }
    seg.samples--;
    v.pendingSamples--;
    if (seg.samples <= 0) {
      v.head = (v.head + 1) % VoiceQueueSize;
      v.count--;
    }
  }
}

bool SpeakerOpen(SpeakerDevice& d) {
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = Callback;
  want.userdata = &d.voice;
  VoiceInit(d.voice, want.freq);
  // No changes allowed: SDL converts to the device's own format, so durations counted at
  // 48 kHz stay exact.
  d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (d.id == 0) return false;
  d.bufferSamples = have.samples ? have.samples : want.samples;
  SDL_PauseAudioDevice(d.id, 0);
  return true;
}

void SpeakerClose(SpeakerDevice& d) {
  if (d.id == 0) return;
  // The last tone returned one buffer early: let it end (with its fade) before closing.
  Uint32 start = SDL_GetTicks();
  while (SpeakerPending(d) > 0 && SDL_GetTicks() - start < 2000) SDL_Delay(2);
  if (SDL_GetAudioDeviceStatus(d.id) == SDL_AUDIO_PLAYING)
    SDL_Delay(Uint32(2 * d.bufferSamples * 1000 / d.voice.rate + 1));
  SDL_CloseAudioDevice(d.id);
  d.id = 0;
}

bool SpeakerQueue(SpeakerDevice& d, int hz, int ms) {
  SDL_LockAudioDevice(d.id);
  bool ok = VoiceQueue(d.voice, hz, ms);
  SDL_UnlockAudioDevice(d.id);
  return ok;
}

int64_t SpeakerPending(SpeakerDevice& d) {
  SDL_LockAudioDevice(d.id);
  int64_t pending = d.voice.pendingSamples;
  SDL_UnlockAudioDevice(d.id);
  return pending;
}
