// Short tone sequences on the speaker.
#pragma once
#include <cstdint>

extern const int NoteTable[14];  // notes 1..13, index 0 unused
void PlayTone(int note);
void PlayCue(uint8_t cue);
