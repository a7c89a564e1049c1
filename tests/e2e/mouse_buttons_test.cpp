// Buttons as a hand presses them: both buttons pressed a little apart still mark, a click
// on a menu command runs it once however long it is held.
#include <gtest/gtest.h>

#include <string>

#include "working_script.h"

namespace {

HeadlessRun Work(const std::string& body, const std::vector<std::string>& options = {}) {
  HeadlessRun run = RunHeadless(WorkingScreenScript(body) + QuitYes, options);
  EXPECT_EQ(run.status, 0) << run.err;
  return run;
}

// ---- Both buttons ----

enum class Outcome { Mark, Fill, NumberPrompt, Open };

struct PressCase {
  const char* name;
  std::string presses;  // over square (4, 4), from the first press; released 150 ms later
  Outcome outcome;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class ButtonPresses : public ::testing::TestWithParam<PressCase> {};

TEST_P(ButtonPresses, OverASquare) {
  const PressCase& c = GetParam();
  // The snap comes while the buttons are still down, so a number prompt shows in it; Esc
  // then leaves the prompt (or, over the diagram, moves the pointer to the menu).
  HeadlessRun run = Work(MoveTo(4, 4) + c.presses + "wait 150\nsnap held.png\nup\nkey Esc\n" +
                         Park + "snap after.png\n");
  Snap held = LoadSnap(run.path("held.png"));
  Snap after = LoadSnap(run.path("after.png"));
  const bool prompt = TextShown(held, 450, 240, "Square number (and ESC):", Rgb::BrightRed);
  EXPECT_EQ(prompt, c.outcome == Outcome::NumberPrompt);
  EXPECT_EQ(MarkerShown(after, 4, 4), c.outcome == Outcome::Mark);
  const Rect r = Interior(4, 4);
  EXPECT_EQ(ColoursIn(after, {r.x1, r.y1 + 4, r.x2, r.y2}),
            c.outcome == Outcome::Fill ? Colours({Rgb::LightCyan, Rgb::Blue})
                                       : Colours({Rgb::LightGray}));
}

INSTANTIATE_TEST_SUITE_P(
    Chords, ButtonPresses,
    ::testing::Values(
        PressCase{"LeftThenRight10ms", "down left\nwait 10\ndown right\n", Outcome::Mark},
        PressCase{"LeftThenRight30ms", "down left\nwait 30\ndown right\n", Outcome::Mark},
        PressCase{"LeftThenRight60ms", "down left\nwait 60\ndown right\n", Outcome::Fill},
        PressCase{"RightThenLeft10ms", "down right\nwait 10\ndown left\n", Outcome::Mark},
        PressCase{"RightThenLeft30ms", "down right\nwait 30\ndown left\n", Outcome::Mark},
        PressCase{"RightThenLeft60ms", "down right\nwait 60\ndown left\n", Outcome::NumberPrompt},
        PressCase{"BothAtOnce", "down left right\n", Outcome::Mark},
        PressCase{"LeftAlone", "down left\n", Outcome::Fill},
        PressCase{"RightAlone", "down right\n", Outcome::NumberPrompt},
        PressCase{"MiddleAlone", "down middle\n", Outcome::Mark},
        // A click shorter than the window still reaches the program, once each.
        PressCase{"ClickLeft", "click left\n", Outcome::Fill},
        PressCase{"QuickDoubleClickTogglesTwice",
                  "down left\nwait 10\nup\nwait 10\ndown left\nwait 10\nup\n", Outcome::Open}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonPresses, QuickClickThenChordFillsAndMarks) {
  // The fill covers the marker; Redraw shows the square filled and marked.
  HeadlessRun run = Work(MoveTo(4, 4) +
                         "down left\nwait 5\nup\nwait 5\ndown left\nwait 5\ndown right\n"
                         "wait 100\nup\n" +
                         Park + "key g\nsnap s.png\n");
  Snap s = LoadSnap(run.path("s.png"));
  EXPECT_TRUE(MarkerShown(s, 4, 4));
  const Rect r = Interior(4, 4);
  EXPECT_EQ(ColoursIn(s, {r.x1, r.y1 + 4, r.x2, r.y2}), Colours({Rgb::LightCyan, Rgb::Blue}));
}

TEST(ButtonPresses, MiddleButtonAndKeysAreNotHeldBack) {
  // 5 ms after the presses: the middle button has marked, the left button alone has not
  // filled yet; PgUp fills at once.
  HeadlessRun run = Work(MoveTo(4, 4) + "down middle\nwait 5\nsnap middle.png\nup\n" +
                         MoveTo(6, 6) + "down left\nwait 5\nsnap left.png\nwait 100\nup\n" +
                         MoveTo(8, 8) + "key PgUp\nwait 2\nsnap key.png\n");
  EXPECT_TRUE(MarkerShown(LoadSnap(run.path("middle.png")), 4, 4));
  Snap left = LoadSnap(run.path("left.png"));
  EXPECT_TRUE(ColoursIn(left, Interior(6, 6)).count(Rgb::LightGray));
  EXPECT_FALSE(ColoursIn(left, Interior(6, 6)).count(Rgb::LightCyan));
  EXPECT_TRUE(ColoursIn(LoadSnap(run.path("key.png")), Interior(8, 8)).count(Rgb::LightCyan));
}

// ---- One click, one command ----

// The text row of menu item k.
std::string OnItem(int k) { return "move 460 " + std::to_string(10 + 16 * (k - 1) + 3) + "\n"; }

// Some work on the diagram: (2, 2) letter Q, (3, 3) filled, (4, 4) marked, (5, 5) number 7.
const std::string Work1 = MoveTo(2, 2) + "key q\n" + MoveTo(3, 3) + "key PgUp\n" + MoveTo(4, 4) +
                          "key PgDn\n" + MoveTo(5, 5) + "key Home\ntype 7\nkey Enter\n";

struct CommandCase {
  const char* name;
  int item;
  // What the screen shows afterwards.
  bool letter, fill, marker, number;
};

struct HeldCommand {
  CommandCase command;
  int holdMs;
};

void PrintTo(const HeldCommand& c, std::ostream* os) {
  *os << c.command.name << " held " << c.holdMs << " ms";
}

class OneClick : public ::testing::TestWithParam<HeldCommand> {};

TEST_P(OneClick, RunsTheCommandOnce) {
  const CommandCase& c = GetParam().command;
  const int hold = GetParam().holdMs;
  // A long hold slides off the item onto square (8, 8) half-way: the command must not let
  // the loop go on while the button is down, or the held button would fill that square.
  std::string press = OnItem(c.item) + "down left\n";
  if (hold > 100)
    press += "wait " + std::to_string(hold / 2) + "\n" + MoveTo(8, 8) + "wait " +
             std::to_string(hold - hold / 2) + "\nup\n";
  else
    press += "wait " + std::to_string(hold) + "\nup\n";
  HeadlessRun run =
      Work(Work1 + press + "wait 100\n" + Park + "snap after.png\n", {"--printer", "printer.prn"});
  Snap s = LoadSnap(run.path("after.png"));
  EXPECT_EQ(LetterShown(s, 2, 2, 'Q'), c.letter);
  EXPECT_EQ(Filled(s, 3, 3), c.fill);
  EXPECT_EQ(MarkerShown(s, 4, 4), c.marker);
  EXPECT_EQ(NumberShown(s, 5, 5), c.number);
  EXPECT_TRUE(OpenEmpty(s, 8, 8));
  // One printout for Print (as many bytes as the M key gives), none for the others.
  static const size_t printout =
      ReadFile(
          Work(Work1 + "move 500 300\nkey m\n", {"--printer", "printer.prn"}).path("printer.prn"))
          .size();
  ASSERT_GT(printout, 0u);
  EXPECT_EQ(ReadFile(run.path("printer.prn")).size(), c.item == 13 ? printout : 0u);
  // No refusal or warning: the one question is the Exit question at the end.
  ASSERT_EQ(run.tones.size(), 2u);
  EXPECT_EQ(run.tones[0].hz, 262);
}

const CommandCase Commands[] = {
    {"ClearLetters", 4, false, true, true, true},  {"ClearFills", 5, true, false, true, true},
    {"ClearMarks", 6, true, true, false, true},    {"Redraw", 7, true, true, true, true},
    {"ClearNumbers", 12, true, true, true, false}, {"Print", 13, true, true, true, true},
};

std::vector<HeldCommand> HeldCommands() {
  std::vector<HeldCommand> all;
  for (const CommandCase& c : Commands)
    for (int hold : {30, 300}) all.push_back({c, hold});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Commands, OneClick, ::testing::ValuesIn(HeldCommands()),
                         [](const auto& info) {
                           return std::string(info.param.command.name) + "Held" +
                                  std::to_string(info.param.holdMs) + "ms";
                         });

}  // namespace
