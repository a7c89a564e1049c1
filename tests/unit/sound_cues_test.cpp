/*
 * Plays cues on a recording host and checks the tones it logged: their pitches, their 100 ms
 * length and their start times. The recorded clock shows that notes follow one another without a
 * gap, within a cue and from one cue to the next.
 */
#include <gtest/gtest.h>

#include "devices/sound_cues.h"
#include "support/recording_host.h"

namespace {

std::vector<int> Notes(const std::vector<RecordingHost::ToneRecord>& tones) {
  std::vector<int> hz;
  for (const auto& t : tones) hz.push_back(t.hz);
  return hz;
}

struct CueCase {
  int cue;
  std::vector<int> hz;
};

TEST(SoundCues, EachCuePlaysItsNotesBackToBack) {
  const CueCase cases[] = {
      {0, {262, 392}},
      {1, {392, 262}},
      {2, {262, 294, 330, 349, 392, 440, 494, 523}},
      {3, {523, 494, 440, 392, 349, 330, 294, 262}},
      {4, {262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494, 523}},
      {5, {523, 494, 466, 440, 415, 392, 370, 349, 330, 311, 294, 277, 262}},
      {6, {262, 330, 392, 523}},
      {7, {523, 392, 330, 262}},
      {8, {262, 294, 311, 349, 392, 415, 494, 523}},
      {9, {523, 494, 415, 392, 349, 311, 294, 262}},
      {10, {262, 311, 392, 523}},
      {11, {523, 392, 311, 262}},
  };
  for (const CueCase& c : cases) {
    // A new scope per case, since the expected start times count from 0 and the tones hold this
    // cue alone.
    RecordingHostScope scope;
    PlayCue(uint8_t(c.cue));
    EXPECT_EQ(Notes(scope.host.tones), c.hz) << "cue " << c.cue;
    long expectStart = 0;
    for (const auto& t : scope.host.tones) {
      EXPECT_EQ(t.ms, 100);
      EXPECT_EQ(t.startMs, expectStart);  // no gap between notes
      expectStart += 100;
    }
    // The clock has moved past the last note when PlayCue returns: two notes for cue 0, so 200.
    EXPECT_EQ(scope.host.now, long(c.hz.size()) * 100);
  }
}

TEST(SoundCues, UnknownCuesAreSilent) {
  RecordingHostScope scope;
  PlayCue(12);
  PlayCue(255);
  EXPECT_TRUE(scope.host.tones.empty());
  EXPECT_EQ(scope.host.now, 0);
}

TEST(SoundCues, TwoCuesRunWithoutAGap) {
  RecordingHostScope scope;
  PlayCue(0);
  PlayCue(1);
  // Stops here on a wrong count, because the next line indexes the third tone.
  ASSERT_EQ(scope.host.tones.size(), 4u);
  EXPECT_EQ(scope.host.tones[2].startMs, 200);
}

}  // namespace
