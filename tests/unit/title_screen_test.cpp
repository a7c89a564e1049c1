// Title screen: the answers to its question, the dimensions dialog's ranges and refusals,
// the help sequence, and the state the screen is left in.
#include "dialogs/title_screen.h"

#include <gtest/gtest.h>

#include "help_test_host.h"
#include "platform/graphics_library.h"
#include "puzzle/puzzle_grid.h"

namespace {

constexpr std::pair<int, int> CueOne[] = {{392, 100}, {262, 100}};

class TitleScreenTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  void SetUp() override {
    ResetPc();
    TheHost = &host;
    int driver = EGA, mode = EGAHI;
    initgraph(&driver, &mode, "");
    ASSERT_TRUE(Pc.GraphicsMode);
    ResetGrid();
    PuzzleGrid.Across = 21;
    PuzzleGrid.Down = 21;
  }
  void TearDown() override { TheHost = nullptr; }

  void Keys(std::initializer_list<KeyPress> keys) { host.script.insert(host.script.end(), keys); }
  // Digits and "$" typed into the field, each one key.
  void Type(const std::string& text) {
    for (char c : text) host.script.push_back(LetterKey(c));
  }
  // Empties a field holding two characters, with the cursor at its start.
  void EmptyField() { Keys({DelKey, DelKey}); }
  int CueOnes() const {
    EXPECT_EQ(host.tones.size() % 2, 0u);
    for (size_t i = 0; i < host.tones.size(); i++)
      EXPECT_EQ(host.tones[i], CueOne[i % 2]) << "tone " << i;
    return int(host.tones.size() / 2);
  }
  // Runs the title screen; false if it ended the program.
  bool Run(int* status = nullptr) {
    try {
      TitleScreen();
    } catch (const ProgramHalt& halt) {
      if (status) *status = halt.status;
      return false;
    }
    return true;
  }
};

TEST_F(TitleScreenTest, OtherAnswersGoOnWithoutTheDialog) {
  // Each answer is the only key the test gives: reading another would end the run.
  for (KeyPress answer : {LetterKey('n'), LetterKey('N'), EnterKey, LetterKey('7'), KeyPress{0x3B, 0}}) {
    host.script = {answer};
    ASSERT_TRUE(Run()) << int(answer.scan);
    EXPECT_EQ(PuzzleGrid.Across, 21);
    EXPECT_EQ(PuzzleGrid.Down, 21);
    EXPECT_TRUE(host.tones.empty());
  }
}

TEST_F(TitleScreenTest, LeavesABlankBlueScreenWithSolidThinLines) {
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  Keys({LetterKey('n')});
  ASSERT_TRUE(Run());
  for (int y = 0; y < ScreenHeight; y += 5)
    for (int x = 0; x < ScreenWidth; x += 5) ASSERT_EQ(Pc.Pages[0][y][x], 0) << x << "," << y;
  EXPECT_EQ(Pc.Palette[0], DefaultPaletteValue(1));
  linesettingstype lines;
  getlinesettings(&lines);
  EXPECT_EQ(lines.linestyle, SOLID_LINE);
  EXPECT_EQ(lines.thickness, NORM_WIDTH);
}

TEST_F(TitleScreenTest, EscEndsTheProgramWithEntry15White) {
  setpalette(15, 0x24);  // as after a restart
  Keys({EscKey});
  int status = -1;
  EXPECT_FALSE(Run(&status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Pc.Palette[15], 0x3F);
  EXPECT_FALSE(Pc.GraphicsMode);
}

struct DialogCase {
  const char* name;
  std::vector<std::string> across, down;  // texts typed into each field in turn, "" = Enter at once
  int wantAcross, wantDown, refusals;
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class DimensionsDialog : public TitleScreenTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DimensionsDialog, TakesValuesInRangeAndRefusesTheRest) {
  const DialogCase& c = GetParam();
  Keys({LetterKey('y')});
  // Each try: the field holds the current value; "=" keeps it, "-" empties it, else the
  // text replaces it.
  auto enter = [this](const std::vector<std::string>& tries) {
    for (const std::string& text : tries) {
      if (text == "-") {
        EmptyField();
      } else if (text != "=") {
        EmptyField();
        Type(text);
      }
      Keys({EnterKey});
    }
  };
  enter(c.across);
  enter(c.down);
  Keys({LetterKey('q')});  // "Press any key to start program"
  ASSERT_TRUE(Run());
  EXPECT_TRUE(host.script.empty());
  EXPECT_EQ(PuzzleGrid.Across, c.wantAcross);
  EXPECT_EQ(PuzzleGrid.Down, c.wantDown);
  EXPECT_EQ(CueOnes(), c.refusals);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DimensionsDialog,
    ::testing::Values(DialogCase{"EnterKeepsBoth", {"="}, {"="}, 21, 21, 0},
                      DialogCase{"EmptyKeeps", {"-"}, {"-"}, 21, 21, 0},
                      DialogCase{"Smallest", {"5"}, {"5"}, 5, 5, 0},
                      DialogCase{"Largest", {"23"}, {"21"}, 23, 21, 0},
                      DialogCase{"AcrossTooSmall", {"4", "="}, {"="}, 21, 21, 1},
                      DialogCase{"AcrossTooLarge", {"24", "12"}, {"="}, 12, 21, 1},
                      DialogCase{"DownTooLarge", {"="}, {"22", "21"}, 21, 21, 1},
                      DialogCase{"ByteWrapIsNoEscape", {"261", "999", "="}, {"="}, 21, 21, 2},
                      DialogCase{"Hexadecimal", {"$17"}, {"$F"}, 23, 15, 0},
                      DialogCase{"NotANumber", {"AB", "1A", "7"}, {"-1", "+9"}, 7, 9, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleScreenTest, HelpPagesInOrderThenTheQuestionAgain) {
  std::vector<std::string> headings;
  host.onWait = [&] {
    if (Pc.DisplayedPage == 1) headings.push_back(CellText(1, 4, 20, 61));
  };
  host.script.assign(1, LetterKey('h'));
  for (int i = 0; i < 10; i++) host.script.push_back(i % 2 ? EnterKey : LetterKey('x'));
  host.script.push_back(LetterKey('n'));
  ASSERT_TRUE(Run());
  auto trimmed = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
  std::vector<std::string> shown;
  for (const std::string& h : headings) shown.push_back(trimmed(h));
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "     GENERAL MOUSE ASSISTANCE:", "MOVE DATA IN MARKED SQUARES:",
                       "MOVE DATA IN ALL SQUARES:", "TO CLEAR PUZZLE DIAGRAM:",
                       "CHANGE PUZZLE DIMENSIONS :", "TO RETRIEVE A PUZZLE FILE:",
                       "TO REDRAW THE DIAGRAM:", "PRINT PUZZLE:",
                       "TO CLEAR AND RESTART PROGRAM:", "EXIT : Quit program without saving."}));
  EXPECT_EQ(Pc.DisplayedPage, 0);
}

TEST_F(TitleScreenTest, EscOnAHelpPageEndsTheSequenceAndTheNextKeyAnswers) {
  int pagesShown = 0;
  host.onWait = [&] { pagesShown += Pc.DisplayedPage == 1; };
  Keys({LetterKey('h'), EnterKey, EnterKey, EscKey, LetterKey('h'), EscKey, LetterKey('y'),
        EnterKey, EnterKey, EnterKey});
  ASSERT_TRUE(Run());
  EXPECT_EQ(pagesShown, 4);
  EXPECT_TRUE(host.script.empty());
}

}  // namespace
