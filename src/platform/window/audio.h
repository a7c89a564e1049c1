// The PC speaker through SDL audio: a square wave synthesised in the audio callback from a
// queue of tones. Durations are counted in samples, the phase runs on from one tone into the
// next, and a short fade is applied only where the sound starts from or ends in silence.
#pragma once
#include <SDL.h>

#include <cstdint>

struct ToneSegment {
  int hz;           // 0 or less: a rest
  int64_t samples;  // left to render
};

constexpr int VoiceQueueSize = 64;

struct SpeakerVoice {
  int rate = 48000;
  int rampSamples = 96;  // length of a fade in or out, about 2 ms
  double amplitude = 0.2 * 32767;
  ToneSegment queue[VoiceQueueSize];
  int head = 0, count = 0;
  int64_t pendingSamples = 0;  // queued and not yet rendered
  int64_t carry = 0;           // remainder of ms * rate / 1000 carried into the next tone
  double phase = 0;            // 0..1 within one period
  double level = 0;            // envelope, 0..1
};

void VoiceInit(SpeakerVoice& v, int rate);
// Queues hz for ms; false when the queue is full. Sample counts carry their rounding
// remainder, so a run of tones lasts exactly as long as their durations added up.
bool VoiceQueue(SpeakerVoice& v, int hz, int ms);
// Renders n mono samples, silence once the queue is empty.
void VoiceRender(SpeakerVoice& v, int16_t* out, int n);

// The audio device playing one voice.
struct SpeakerDevice {
  SDL_AudioDeviceID id = 0;  // 0: no device (tones then only take their time)
  int bufferSamples = 0;     // samples the device asks for at a time
  SpeakerVoice voice;
};

bool SpeakerOpen(SpeakerDevice& d);
// Lets what is queued play out, then closes the device.
void SpeakerClose(SpeakerDevice& d);
bool SpeakerQueue(SpeakerDevice& d, int hz, int ms);
int64_t SpeakerPending(SpeakerDevice& d);
