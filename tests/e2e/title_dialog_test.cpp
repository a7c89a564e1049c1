// The title screen as the user meets it: its panels and texts, the dimensions dialog with its
// refusals, the working screen that follows, and quitting with ESC, also after a restart.
#include <gtest/gtest.h>

#include "screen_text.h"

namespace {

// Answers the exit question on the working screen, so that a run ends by itself.
// Commands are chosen with the mouse: a left click on the item, held for a pace of polls.
const char* const QuitFromMenu = "wait 100\nmove 460 221\nclick left\nkey y\n";
// Restart: a left click on "H.Restart program", Y to its question.
const char* const RestartFromMenu = "wait 100\nmove 460 125\nclick left\nkey y\n";

const char* const Hints[] = {
    "   Click left mouse button on menu to select item.",
    "      or right button for help screen.",
    "   Click left button on diagram to fill/clear squares.",
    "   Click right button on diagram to enter square number.",
    "   Click both right and left (or middle) buttons",
    "      to mark square for moving",
};

// A point inside square (column, row) of the diagram, away from its number and letter.
bool OpenSquareAt(const Snap& snap, int column, int row) {
  return snap.at(column * 19 - 16 + 13, row * 16 - 13 + 12) == Rgb::LightGray;
}

void ExpectPanel(const Snap& snap, int x1, int y1, int x2, int y2) {
  for (int y : {y1, (y1 + y2) / 2, y2 - 1}) {
    EXPECT_EQ(snap.at(x1 - 7, y), Rgb::Magenta) << "left edge at y " << y;
    EXPECT_EQ(snap.at(x2 + 7, y), Rgb::Magenta) << "right edge at y " << y;
  }
  for (int x : {x1, (x1 + x2) / 2, x2}) {
    EXPECT_EQ(snap.at(x, y1 - 7), Rgb::Magenta) << "top edge at x " << x;
    EXPECT_EQ(snap.at(x, y2 + 1), Rgb::Magenta) << "bottom edge at x " << x;
  }
  EXPECT_EQ(snap.at(x1 - 5, y1 - 5), Rgb::Brown);
  EXPECT_EQ(snap.at(x2 + 5, y2 - 1), Rgb::Brown);
  EXPECT_EQ(snap.at(x1 - 10, (y1 + y2) / 2), Rgb::Blue);  // outside: the blue background
}

TEST(TitleScreen, PanelsBannerHintsAndQuestion) {
  HeadlessRun run = RunHeadless("wait 100\nsnap title.png\nkey Esc\n");
  ASSERT_EQ(run.status, 0) << run.err;
  Snap snap = LoadSnap(run.path("title.png"));
  ASSERT_EQ(snap.width, 640);

  ExpectPanel(snap, 50, 50, 600, 170);
  ExpectPanel(snap, 100, 250, 550, 325);
  for (int i = 0; i < 6; i++)
    EXPECT_TRUE(ShowsText8(snap, 100, 255 + 10 * i, Hints[i], Rgb::Blue, Rgb::Brown)) << Hints[i];
  EXPECT_TRUE(ShowsText8(snap, 60, 115, "Dimensions: 21 across & 21 down.", Rgb::Blue, Rgb::Brown));
  EXPECT_TRUE(ShowsText8(snap, 60, 130, "Any change (Y=yes  H=help  ESC=quit  [N]) ? ", Rgb::Blue,
                         Rgb::Brown));

  // The triplex banner and version line: blue strokes in their bands, starting after the
  // leading blanks, and nothing else blue in the panel above the dimensions line.
  int banner = CountColour(snap, 60, 55, 600, 85, Rgb::Blue);
  int version = CountColour(snap, 60, 86, 600, 110, Rgb::Blue);
  EXPECT_GT(banner, 1000);
  EXPECT_GT(version, 150);
  EXPECT_LT(version, banner / 3);  // "Version 1.0" is far shorter than the banner
  EXPECT_EQ(CountColour(snap, 43, 43, 75, 110, Rgb::Blue), 0);   // the banner's two blanks
  EXPECT_EQ(CountColour(snap, 43, 86, 110, 110, Rgb::Blue), 0);  // the version's six blanks
  EXPECT_EQ(CountColour(snap, 43, 43, 607, 54, Rgb::Blue), 0);
  // No colour outside the EGA's default set shows, and nothing white or red yet.
  EXPECT_EQ(CountColour(snap, 0, 0, 639, 349, Rgb::White), 0);
  EXPECT_EQ(CountColour(snap, 0, 0, 639, 349, Rgb::BrightRed), 0);
}

TEST(TitleScreen, EscQuitsWithStatusZero) {
  HeadlessRun run = RunHeadless("key Esc\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.tones.empty());
}

TEST(TitleScreen, OtherAnswersGoStraightToTheWorkingScreen) {
  for (const char* answer : {"key n", "key Enter", "key 7", "key F1"}) {
    HeadlessRun run = RunHeadless(std::string(answer) + "\nwait 100\nsnap work.png\n" + QuitFromMenu);
    ASSERT_EQ(run.status, 0) << answer << run.err;
    Snap snap = LoadSnap(run.path("work.png"));
    EXPECT_TRUE(OpenSquareAt(snap, 21, 21)) << answer;
    // No trace of the title screen between the diagram and the menu.
    EXPECT_EQ(CountColour(snap, 410, 44, 435, 170, Rgb::Blue), 26 * 127) << answer;
    EXPECT_EQ(Tones(run), Cues({0})) << answer;          // only the exit question's cue
  }
}

struct DialogCase {
  const char* name;
  const char* keys;  // after "key y", ending both fields
  int across, down;
  std::vector<int> cues;  // refusals before the exit question's cue 0
};
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class DimensionsDialog : public ::testing::TestWithParam<DialogCase> {};

// Fields hold the current value with the cursor at its start; Del Del empties them.
const DialogCase DialogCases[] = {
    {"EnterInBothKeeps", "key Enter\nkey Enter\n", 21, 21, {}},
    {"EmptiedFieldsKeep", "key Del Del Enter\nkey Del Del Enter\n", 21, 21, {}},
    {"AcrossFourRefused", "key Del Del\ntype 4\nkey Enter\nkey Enter\nkey Enter\n", 21, 21, {1}},
    {"AcrossTwentyFourRefused", "key Del Del\ntype 24\nkey Enter\nkey Enter\nkey Enter\n", 21, 21, {1}},
    {"DownTwentyTwoRefused", "key Enter\nkey Del Del\ntype 22\nkey Enter\nkey Enter\n", 21, 21, {1}},
    {"LargeNumbersRefused",
     "type 261\nkey Enter\ntype 999\nkey Enter\nkey Enter\nkey Enter\n", 21, 21, {1, 1}},
    {"SmallestAccepted", "key Del Del\ntype 5\nkey Enter\nkey Del Del\ntype 5\nkey Enter\n", 5, 5, {}},
    {"LargestAccepted", "type 23\nkey Enter\ntype 21\nkey Enter\n", 23, 21, {}},
    {"HexadecimalAccepted", "type $17\nkey Enter\nkey Del Del\ntype 9\nkey Enter\n", 23, 9, {}},
    {"RefusalThenValue", "type 24\nkey Enter\ntype 12\nkey Enter\ntype 22\nkey Enter\nkey Del Del\ntype 8\nkey Enter\n",
     12, 8, {1, 1}},
};

TEST_P(DimensionsDialog, ClosingLineGridAndCues) {
  const DialogCase& c = GetParam();
  std::string script = std::string("key y\n") + c.keys + "wait 50\nsnap closing.png\nkey x\nwait 100\nsnap work.png\n" +
                       QuitFromMenu;
  HeadlessRun run = RunHeadless(script);
  ASSERT_EQ(run.status, 0) << run.err;

  Snap closing = LoadSnap(run.path("closing.png"));
  std::string line = "New Dimensions: " + std::to_string(c.across) + " across & " +
                     std::to_string(c.down) + " down.";
  EXPECT_TRUE(ShowsText8(closing, 60, 130, line, Rgb::Blue, Rgb::Brown)) << line;
  EXPECT_TRUE(ShowsText8(closing, 60, 145, "    Press any key to start program ... ", Rgb::Blue,
                         Rgb::Brown));
  // The dimensions line above still gives the old values.
  EXPECT_TRUE(ShowsText8(closing, 60, 115, "Dimensions: 21 across & 21 down.", Rgb::Blue, Rgb::Brown));
  // Nothing of the question or the prompts is left beyond the closing line.
  EXPECT_EQ(CountColour(closing, 60 + 8 * int(line.size()), 130, 450, 144, Rgb::Blue), 0);

  Snap work = LoadSnap(run.path("work.png"));
  EXPECT_TRUE(OpenSquareAt(work, c.across, c.down));
  if (c.across < 23) {
    EXPECT_FALSE(OpenSquareAt(work, c.across + 1, 1));
  }
  if (c.down < 21) {
    EXPECT_FALSE(OpenSquareAt(work, 1, c.down + 1));
  }

  std::vector<int> cues = c.cues;
  cues.push_back(0);
  std::vector<std::pair<int, int>> want;
  for (int cue : cues) {
    auto t = Cues({cue});
    want.insert(want.end(), t.begin(), t.end());
  }
  EXPECT_EQ(Tones(run), want);
}

INSTANTIATE_TEST_SUITE_P(Cases, DimensionsDialog, ::testing::ValuesIn(DialogCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TitleScreen, PromptsShowTheCurrentValueInTheField) {
  HeadlessRun run = RunHeadless(
      "key y\nwait 50\nsnap across.png\nkey Del Del\ntype 4\nkey Enter\nwait 50\nsnap again.png\n"
      "key Enter\nwait 50\nsnap down.png\nkey Esc\nkey Enter\n" + std::string(QuitFromMenu));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string across = "Squares across (min. 5; max. 23) : ";
  const std::string down = "Squares down (min. 5; max. 21) : ";
  for (const char* file : {"across.png", "again.png"}) {
    Snap snap = LoadSnap(run.path(file));
    EXPECT_TRUE(ShowsText8(snap, 60, 130, across + "21", Rgb::Blue, Rgb::Brown)) << file;
  }
  Snap snap = LoadSnap(run.path("down.png"));
  EXPECT_TRUE(ShowsText8(snap, 60, 130, down + "21", Rgb::Blue, Rgb::Brown));
  // The question is gone from the line: nothing blue after the field.
  EXPECT_EQ(CountColour(snap, 60 + 8 * int(down.size() + 2), 130, 450, 150, Rgb::Blue), 0);
}

TEST(TitleScreen, RestartShowsItAgainWithTheDimensionsInForce) {
  // First title screen: 9 by 7. Restart (item H, then Y), answer N: 9 by 7 still.
  HeadlessRun run = RunHeadless(
      "key y\nkey Del Del\ntype 9\nkey Enter\nkey Del Del\ntype 7\nkey Enter\nkey x\n"
      + std::string(RestartFromMenu) + "wait 100\nsnap again.png\nkey n\nwait 100\nsnap work.png\n" +
      QuitFromMenu);
  ASSERT_EQ(run.status, 0) << run.err;
  Snap again = LoadSnap(run.path("again.png"));
  ExpectPanel(again, 50, 50, 600, 170);
  EXPECT_TRUE(ShowsText8(again, 60, 115, "Dimensions: 9 across & 7 down.", Rgb::Blue, Rgb::Brown));
  EXPECT_TRUE(ShowsText8(again, 60, 130, "Any change (Y=yes  H=help  ESC=quit  [N]) ? ", Rgb::Blue,
                         Rgb::Brown));
  EXPECT_EQ(CountColour(again, 0, 0, 639, 40, Rgb::Cyan), 0);  // no menu left over
  // The pointer stays hidden: its light pixels would show in colour 15, now bright red.
  EXPECT_EQ(CountColour(again, 0, 0, 639, 349, Rgb::BrightRed), 0);
  Snap work = LoadSnap(run.path("work.png"));
  EXPECT_TRUE(OpenSquareAt(work, 9, 7));
  EXPECT_FALSE(OpenSquareAt(work, 10, 1));
  EXPECT_FALSE(OpenSquareAt(work, 1, 8));
}

TEST(TitleScreen, RestartThenNewDimensionsStayInForce) {
  HeadlessRun run = RunHeadless(
      "key n\n" + std::string(RestartFromMenu) +
      "key y\nkey Del Del\ntype 6\nkey Enter\nkey Enter\nkey x\nwait 100\nsnap work.png\n" +
      QuitFromMenu);
  ASSERT_EQ(run.status, 0) << run.err;
  Snap work = LoadSnap(run.path("work.png"));
  EXPECT_TRUE(OpenSquareAt(work, 6, 21));
  EXPECT_FALSE(OpenSquareAt(work, 7, 1));
}

TEST(TitleScreen, EscAfterARestartQuitsWithStatusZero) {
  HeadlessRun run = RunHeadless("key n\n" + std::string(RestartFromMenu) + "wait 100\nkey Esc\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Tones(run), Cues({0}));  // the restart question's cue, nothing after
}

}  // namespace
