#include "devices/sound_cues.h"

#include "platform/speaker.h"

const int NoteTable[14] = {0, 262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494, 523};

namespace {

constexpr int NoteMs = 100;

struct Cue {
  int count;
  int notes[13];
};

const Cue Cues[12] = {
    {2, {1, 8}},
    {2, {8, 1}},
    {8, {1, 3, 5, 6, 8, 10, 12, 13}},
    {8, {13, 12, 10, 8, 6, 5, 3, 1}},
    {13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    {13, {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    {4, {1, 5, 8, 13}},
    {4, {13, 8, 5, 1}},
    {8, {1, 3, 4, 6, 8, 9, 12, 13}},
    {8, {13, 12, 9, 8, 6, 4, 3, 1}},
    {4, {1, 4, 8, 13}},
    {4, {13, 8, 4, 1}},
};

}  // namespace

void PlayTone(int note) {
  if (note < 1 || note > 13) return;
  SpeakerTone(NoteTable[note], NoteMs);
}

void PlayCue(uint8_t cue) {
  if (cue > 11) return;
  for (int i = 0; i < Cues[cue].count; i++) PlayTone(Cues[cue].notes[i]);
}
