#include "platform/speaker.h"

#include "platform/host.h"

void SpeakerTone(int hz, int ms) {
  if (TheHost && ms > 0) TheHost->Tone(hz, ms);
}

void DelayMs(int ms) {
  if (TheHost && ms > 0) TheHost->Delay(ms);
}
