// The square-wave voice behind the window's speaker: exact durations, no gap between notes,
// no click where sound starts or stops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/window/audio.h"

namespace {

std::vector<int16_t> Render(SpeakerVoice& v, int n) {
  std::vector<int16_t> out(n);
  // In device-sized pieces, as the callback gets them.
  for (int at = 0; at < n; at += 512) VoiceRender(v, out.data() + at, std::min(512, n - at));
  return out;
}

int Peak(const std::vector<int16_t>& s, int from, int to) {
  int peak = 0;
  for (int i = std::max(from, 0); i < std::min<int>(to, int(s.size())); i++)
    peak = std::max(peak, std::abs(int(s[i])));
  return peak;
}

int LastSound(const std::vector<int16_t>& s) {
  for (int i = int(s.size()) - 1; i >= 0; i--)
    if (s[i] != 0) return i;
  return -1;
}

TEST(SpeakerVoice, ToneLastsExactlyItsSamples) {
  SpeakerVoice v;
  VoiceInit(v, 48000);
  ASSERT_TRUE(VoiceQueue(v, 440, 100));
  EXPECT_EQ(v.pendingSamples, 4800);
  std::vector<int16_t> s = Render(v, 6000);
  EXPECT_EQ(v.pendingSamples, 0);
  int last = LastSound(s);
  EXPECT_GE(last, 4800 - 4);
  EXPECT_LT(last, 4800);
  EXPECT_GT(Peak(s, 0, 20), 0);  // it starts at once
}

TEST(SpeakerVoice, DurationsAddUpAtRatesThatDoNotDivideMilliseconds) {
  SpeakerVoice v;
  VoiceInit(v, 44100);
  for (int i = 0; i < 10; i++) ASSERT_TRUE(VoiceQueue(v, 523, 1));
  EXPECT_EQ(v.pendingSamples, 441);
  Render(v, 441);
  EXPECT_EQ(v.pendingSamples, 0);
}

TEST(SpeakerVoice, BackToBackNotesKeepFullLevelAcrossTheJoin) {
  SpeakerVoice v;
  VoiceInit(v, 48000);
  VoiceQueue(v, 262, 100);
  VoiceQueue(v, 392, 100);
  std::vector<int16_t> s = Render(v, 12000);
  int full = Peak(s, 1000, 4000);
  ASSERT_GT(full, 5000);
  // Every stretch of one period around the join reaches full level: no dip, no gap.
  for (int at = 4800 - 400; at < 4800 + 400; at += 50)
    EXPECT_GE(Peak(s, at, at + 184), full - full / 50) << at;
  EXPECT_LT(LastSound(s), 9600);
  EXPECT_GE(LastSound(s), 9600 - 4);
}

TEST(SpeakerVoice, FadesInFromAndOutToSilenceWithoutClick) {
  SpeakerVoice v;
  VoiceInit(v, 48000);
  VoiceQueue(v, 330, 50);
  std::vector<int16_t> s = Render(v, 4000);
  const int ramp = v.rampSamples, n = 2400;
  ASSERT_GT(ramp, 16);
  for (int i = 0; i < ramp; i++) {
    double bound = v.amplitude * (i + 1) / ramp + 1;
    EXPECT_LE(std::abs(s[i]), bound) << "start " << i;
    EXPECT_LE(std::abs(s[n - 1 - i]), bound) << "end " << i;
  }
}

TEST(SpeakerVoice, ARestSilencesAndTheNextToneFadesInAgain) {
  SpeakerVoice v;
  VoiceInit(v, 48000);
  VoiceQueue(v, 440, 10);
  VoiceQueue(v, 0, 10);
  VoiceQueue(v, 440, 10);
  std::vector<int16_t> s = Render(v, 1440);
  EXPECT_EQ(Peak(s, 480, 960), 0);
  EXPECT_LE(std::abs(s[960]), v.amplitude / v.rampSamples + 1);
  EXPECT_GT(Peak(s, 1100, 1300), 5000);
}

TEST(SpeakerVoice, AFullQueueRefusesMore) {
  SpeakerVoice v;
  VoiceInit(v, 48000);
  for (int i = 0; i < VoiceQueueSize; i++) ASSERT_TRUE(VoiceQueue(v, 440, 1));
  EXPECT_FALSE(VoiceQueue(v, 440, 1));
  Render(v, 48);
  EXPECT_TRUE(VoiceQueue(v, 440, 1));
}

}  // namespace
