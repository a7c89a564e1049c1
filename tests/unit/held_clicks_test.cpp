// Clicks held until a mouse poll has seen them.
#include <gtest/gtest.h>

#include "platform/held_clicks.h"
#include "platform/pc.h"

namespace {

constexpr uint16_t Middle = 4;
// The mouse driver holds a lone left or right press back for its chord window; the middle
// button goes out at once, so it shows what this layer alone does with a click.

struct HeldClicksTest : ::testing::Test {
  void SetUp() override { ResetPc(); }
  HeldClicks c;
};

TEST_F(HeldClicksTest, AClickBetweenTwoPollsIsSeenByTheNext) {
  ClickButton(c, 2, true, true, 100);
  ClickButton(c, 2, false, true, 110);
  EXPECT_EQ(Pc.Buttons, Middle) << "the release waits for a poll";
  ClickReleaseHeld(c, true, 120);
  EXPECT_EQ(Pc.Buttons, Middle) << "no poll has read the press yet";
  ClickPollSeen(c);  // the poll reads the button down
  ClickReleaseHeld(c, true, 130);
  EXPECT_EQ(Pc.Buttons, 0);
  EXPECT_EQ(Pc.ButtonLog[2].pressCount, 1);
  EXPECT_EQ(Pc.ButtonLog[2].releaseCount, 1);
}

TEST_F(HeldClicksTest, ReleasesPassAtOnceWhereNobodyHolds) {
  struct Case {
    const char* what;
    bool pollSeen, holding;
  } cases[] = {{"seen by a poll", true, true}, {"outside mouse polls", false, false}};
  for (const Case& k : cases) {
    ResetPc();
    c = HeldClicks{};
    ClickButton(c, 1, true, k.holding, 0);
    if (k.pollSeen) ClickPollSeen(c);
    ClickButton(c, 1, false, k.holding, 5);
    EXPECT_EQ(Pc.Buttons, 0) << k.what;
  }
}

TEST_F(HeldClicksTest, AHeldReleaseGoesAfterItsTimeOrWhenPollsStop) {
  ClickButton(c, 2, true, true, 0);
  ClickButton(c, 2, false, true, 0);
  ClickReleaseHeld(c, true, HeldClickLimitMs);
  EXPECT_EQ(Pc.Buttons, Middle);
  ClickReleaseHeld(c, true, HeldClickLimitMs + 1);
  EXPECT_EQ(Pc.Buttons, 0);

  ClickButton(c, 1, true, true, 1000);
  ClickButton(c, 1, false, true, 1001);
  ClickReleaseHeld(c, false, 1002);  // a key read or a delay: nobody reads the buttons
  EXPECT_EQ(Pc.Buttons, 0);
}

TEST_F(HeldClicksTest, ASecondPressEndsTheFirstClick) {
  ClickButton(c, 2, true, true, 0);
  ClickButton(c, 2, false, true, 1);
  ClickButton(c, 2, true, true, 2);
  EXPECT_EQ(Pc.ButtonLog[2].pressCount, 2);
  EXPECT_EQ(Pc.ButtonLog[2].releaseCount, 1);
  EXPECT_EQ(Pc.Buttons, Middle);
}

TEST_F(HeldClicksTest, FocusLostReleasesEverything) {
  ClickButton(c, 0, true, true, 0);
  ClickButton(c, 1, true, true, 0);
  ClickButton(c, 0, false, true, 1);
  ClickForget(c);
  EXPECT_EQ(Pc.Buttons, 0);
  EXPECT_EQ(c.heldUp, 0);
  EXPECT_EQ(c.unseen, 0);
}

}  // namespace
