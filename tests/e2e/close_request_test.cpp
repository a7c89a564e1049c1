// The window's close button (the script's `close`) wherever the user may press it: the title
// screen ends the program at once, a help page closes and the Exit question follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "screen_text.h"
#include "working_script.h"

namespace {

bool Exists(const HeadlessRun& run, const std::string& name) {
  return std::filesystem::exists(run.path(name));
}

struct TitleCase {
  const char* name;
  std::string before;  // the steps up to the close request
  std::string after;   // the steps after it, up to the point where the program must end
  int cues;            // cue 0 questions asked on the way (the restart's)
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class CloseOnTheTitleScreen : public ::testing::TestWithParam<TitleCase> {};

TEST_P(CloseOnTheTitleScreen, EndsTheProgramAsEscDoes) {
  const TitleCase& c = GetParam();
  // Whatever comes after the end is never reached: no late snap, no Exit question.
  HeadlessRun run = RunHeadless(c.before + "close\n" + c.after + "wait 50\nsnap late.png\nkey y\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(Exists(run, "late.png")) << "the program went on after the close request";
  EXPECT_EQ(run.tones.size(), size_t(2 * c.cues));
  EXPECT_TRUE(run.out.empty());
  EXPECT_TRUE(run.err.empty()) << run.err;
}

const TitleCase TitleCases[] = {
    {"AtTheQuestion", "wait 100\n", "", 0},
    // A "y" typed right after the close opens no dimensions dialog.
    {"YTypedAfterwards", "wait 100\n", "key y\n", 0},
    {"OnAHelpPageOfTheSequence", "key h\nkey Enter\n", "", 0},
    {"AtTheStartPause", "key y\nkey Enter\nkey Enter\n", "", 0},
    // In a dimension field the request is kept until the field is done.
    {"InADimensionField", "key y\n", "snap field.png\nkey Enter\n", 0},
    {"AfterARestart", "key n\nmove 625 180\nkey h\nkey y\nwait 100\n", "", 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, CloseOnTheTitleScreen, ::testing::ValuesIn(TitleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CloseOnTheTitleScreen, ADimensionFieldStaysOpenUntilDone) {
  HeadlessRun run = RunHeadless("key y\ntype 1\nclose\nsnap field.png\ntype 2\nkey Enter\n");
  EXPECT_EQ(run.status, 0) << run.err;
  Snap field = LoadSnap(run.path("field.png"));
  EXPECT_TRUE(
      ShowsText8(field, 60, 130, "Squares across (min. 5; max. 23) : ", Rgb::Blue, Rgb::Brown));
}

TEST(CloseOnAHelpPage, ClosesThePageThenAsksTheExitQuestion) {
  const std::string rightClickOnItemC = "move 460 45\nwait 60\nclick right\n";
  HeadlessRun run =
      RunHeadless(WorkingScreenScript(MoveTo(2, 2) + "click left\n" + rightClickOnItemC +
                                      "move 630 345\nsnap page.png\nclose\nsnap asked.png\n"
                                      "key n\n" +
                                      Park + "snap goes-on.png\n" + QuitYes));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(HelpHeading(LoadSnap(run.path("page.png"))), "TO CLEAR PUZZLE DIAGRAM:");
  // The working screen again, with the question in the prompt area.
  Snap asked = LoadSnap(run.path("asked.png"));
  EXPECT_EQ(asked.at(500, 100), Rgb::Cyan);
  EXPECT_TRUE(TextShown(asked, 450, 240, "Quit program? (Y/N) ", Rgb::LightRed));
  EXPECT_TRUE(Filled(asked, 2, 2));
  // N keeps the program and its puzzle.
  Snap goesOn = LoadSnap(run.path("goes-on.png"));
  EXPECT_EQ(ColoursIn(goesOn, {450, 240, 639, 250}), Colours({Rgb::Blue}));
  EXPECT_TRUE(Filled(goesOn, 2, 2));
}

}  // namespace
