#include <gtest/gtest.h>

#include "support/headless_run.h"

namespace {

struct AbortCase {
  const char* option;
  const char* message;
};

// Without an EGA adapter or without a mouse driver the program refuses to run: cue 3 (the
// major scale down, 800 ms), its message on the text screen, and a failure status.
TEST(StartupAbort, MessageCueAndFailureStatus) {
  const AbortCase cases[] = {
      {"--no-graphics", "EGA graphics not available. Aborting program."},
      {"--no-mouse", "Mouse driver not found. Aborting program."},
  };
  for (const AbortCase& c : cases) {
    HeadlessRun run = RunHeadless("", {c.option});
    EXPECT_EQ(run.status, 1) << c.option << run.err;
    EXPECT_EQ(run.out, std::string(c.message) + "\n") << c.option;
    const int scale[] = {523, 494, 440, 392, 349, 330, 294, 262};
    ASSERT_EQ(run.tones.size(), 8u) << c.option;
    for (int i = 0; i < 8; i++) {
      EXPECT_EQ(run.tones[i].hz, scale[i]);
      EXPECT_EQ(run.tones[i].ms, 100);
    }
    EXPECT_EQ(run.tones.back().startMs - run.tones.front().startMs + 100, 800);
  }
}

}  // namespace
