// Moving all data and the marked data, in-process with buffered keys: the grid's effect in
// every direction, the edge test with its warning, the keys swallowed, the squares outside.
#include "puzzle/data_shifting.h"

#include <cstring>

#include "devices/mouse_keyboard.h"
#include "dialog_test_keys.h"
#include "puzzle/puzzle_grid.h"
#include "screen/diagram_view.h"
#include "screen/screen_layout.h"
#include "working_screen_fixture.h"

namespace {

constexpr int Across = 6, Down = 5;

class DataShiftTest : public ::testing::Test {
 protected:
  StoppingHostScope scope;
  void SetUp() override {
    OpenTestScreen(Across, Down);
    TheHost = &scope.host;
    ASSERT_TRUE(MouseReset());
    ShowMouse();
    DrawGridLines();
    // Outside the diagram: data that no move may touch.
    for (int c = 1; c <= MaxAcross; c++)
      for (int r = 1; r <= MaxDown; r++)
        if (c > Across || r > Down) {
          PuzzleGrid.Letters[c][r] = 'Z';
          PuzzleGrid.Numbers[c][r] = 99;
          PuzzleGrid.Marks[c][r] = 1;
        }
  }
  void Put(int c, int r, uint8_t letter, uint8_t number = 0, uint8_t mark = 0) {
    PuzzleGrid.Letters[c][r] = letter;
    PuzzleGrid.Numbers[c][r] = number;
    PuzzleGrid.Marks[c][r] = mark;
  }
  ::testing::AssertionResult Holds(int c, int r, uint8_t letter, uint8_t number = 0,
                                   uint8_t mark = 0) {
    if (PuzzleGrid.Letters[c][r] == letter && PuzzleGrid.Numbers[c][r] == number &&
        PuzzleGrid.Marks[c][r] == mark)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << c << ", " << r << ") holds '" << PuzzleGrid.Letters[c][r] << "' "
           << int(PuzzleGrid.Numbers[c][r]) << " mark " << int(PuzzleGrid.Marks[c][r])
           << ", want '" << letter << "' " << int(number) << " mark " << int(mark);
  }
  bool Empty(int c, int r) { return Holds(c, r, ' ', 0, 0); }
  // Squares whose content is the given letter, as a count (the moves never duplicate data).
  int Count(uint8_t letter) {
    int n = 0;
    for (int c = 1; c <= Across; c++)
      for (int r = 1; r <= Down; r++) n += PuzzleGrid.Letters[c][r] == letter;
    return n;
  }
  bool OutsideUntouched() {
    for (int c = 1; c <= MaxAcross; c++)
      for (int r = 1; r <= MaxDown; r++)
        if ((c > Across || r > Down) &&
            (PuzzleGrid.Letters[c][r] != 'Z' || PuzzleGrid.Numbers[c][r] != 99 ||
             PuzzleGrid.Marks[c][r] != 1))
          return false;
    return true;
  }
  // Runs a command on the buffered keys; false when it waits for more.
  bool Run(void (*command)(), std::vector<KeyPress> keys) {
    LoadKeys(keys);
    try {
      command();
      return true;
    } catch (const ProgramHalt& h) {
      EXPECT_EQ(h.status, 99);
      return false;
    }
  }
  // Cue 0 (262 Hz, then 392 Hz) sounded exactly `times` times, and nothing else.
  bool Warned(int times) {
    const auto& t = scope.host.tones;
    if (t.size() != size_t(2 * times)) return false;
    for (size_t i = 0; i < t.size(); i += 2)
      if (t[i].hz != 262 || t[i + 1].hz != 392) return false;
    return true;
  }
  // Marks square (1, 1)'s interior magenta; a repaint of the diagram turns it light gray.
  void Smudge() { PaintPage(3, 3, 10, 10, 5); }
  bool Repainted() { return Px(5, 5) != 5; }
  bool InfoLinesBlank() { return ColoursIn(450, 320, 639, 339) == Bit(1); }
};

struct DirectionCase {
  const char* name;
  KeyPress key;
  // Square (3, 3) holds 'A'; where it goes; and which edge line is emptied.
  int toC, toR;
};

void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

const DirectionCase Directions[] = {
    {"Left", Key::Left, 2, 3},       {"Right", Key::Right, 4, 3},
    {"Up", Key::Up, 3, 2},           {"Down", Key::Down, 3, 4},
    {"Keypad4", Key::Keypad4, 2, 3}, {"Keypad6", Key::Keypad6, 4, 3},
    {"Keypad8", Key::Keypad8, 3, 2}, {"Keypad2", Key::Keypad2, 3, 4},
};

class MoveAllDirection : public DataShiftTest,
                         public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(MoveAllDirection, MovesEverySquareOneStep) {
  const DirectionCase& d = GetParam();
  Put(3, 3, 'A', 7, 1);
  Put(2, 4, FillCode);
  Put(4, 2, ' ', 12);
  Smudge();
  int pointer = Pc.PointerCounter;
  ASSERT_TRUE(Run(MoveAllData, {d.key}));
  int dc = d.toC - 3, dr = d.toR - 3;
  EXPECT_TRUE(Holds(d.toC, d.toR, 'A', 7, 1));
  EXPECT_TRUE(Holds(2 + dc, 4 + dr, FillCode));
  EXPECT_TRUE(Holds(4 + dc, 2 + dr, ' ', 12));
  EXPECT_EQ(Count('A'), 1);
  EXPECT_TRUE(Empty(3, 3));
  EXPECT_TRUE(Warned(0));
  EXPECT_TRUE(Repainted());
  EXPECT_TRUE(InfoLinesBlank());
  EXPECT_TRUE(OutsideUntouched());
  EXPECT_EQ(Pc.PointerCounter, pointer) << "pointer hidden and shown again in pairs";
}

TEST_P(MoveAllDirection, MarkedSquaresMoveAlone) {
  const DirectionCase& d = GetParam();
  Put(3, 3, 'A', 7, 1);
  Put(2, 4, 'B');  // not marked: stays
  ASSERT_TRUE(Run(MoveMarkedData, {d.key}));
  EXPECT_TRUE(Holds(d.toC, d.toR, 'A', 7, 1));
  EXPECT_TRUE(Empty(3, 3));
  EXPECT_TRUE(Holds(2, 4, 'B'));
  EXPECT_TRUE(Warned(0));
  EXPECT_TRUE(OutsideUntouched());
}

INSTANTIATE_TEST_SUITE_P(Directions, MoveAllDirection, ::testing::ValuesIn(Directions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataShiftTest, EscChangesNothingAndDoesNotRepaint) {
  Put(1, 1, 'A');
  Smudge();
  ShowInfo2("old text");
  int pointer = Pc.PointerCounter;
  ASSERT_TRUE(Run(MoveAllData, {Key::Esc}));
  EXPECT_TRUE(Holds(1, 1, 'A'));
  EXPECT_FALSE(Repainted());
  EXPECT_TRUE(InfoLinesBlank());
  EXPECT_EQ(Pc.PointerCounter, pointer);
}

TEST_F(DataShiftTest, DirectionPromptAndOtherKeysSwallowed) {
  Put(2, 2, 'A');
  int pointer = Pc.PointerCounter;
  ASSERT_FALSE(Run(MoveAllData, {Typed('a'), Key::Enter, Key::Home, Key::Ins, Typed('y')}));
  EXPECT_TRUE(Holds(2, 2, 'A'));
  EXPECT_TRUE(Pc.Keys.empty());
  // "Press ↑↓→← or ESC" in InfoLine1, as ShowInfo1 writes it.
  static uint8_t shown[ScreenHeight][ScreenWidth];
  std::memcpy(shown, Pc.Pages[0], sizeof shown);
  ShowInfo1("Press \x18\x19\x1A\x1B or ESC");
  EXPECT_EQ(std::memcmp(shown, Pc.Pages[0], sizeof shown), 0);
  EXPECT_LT(Pc.PointerCounter, pointer) << "pointer hidden while the command waits";
}

TEST_F(DataShiftTest, WarningShownBeforeTheQuestion) {
  Put(1, 3, 'A');
  ASSERT_FALSE(Run(MoveAllData, {Key::Left}));
  EXPECT_TRUE(Warned(1));
  static uint8_t shown[ScreenHeight][ScreenWidth];
  std::memcpy(shown, Pc.Pages[0], sizeof shown);
  ShowInfo1("Data may be lost.");
  ShowInfo2("Proceed (Y/N) ? ");
  EXPECT_EQ(std::memcmp(shown, Pc.Pages[0], sizeof shown), 0);
}

struct EdgeCase {
  const char* name;
  bool marked;             // MoveMarkedData, else MoveAllData
  int c, r;                // the one square set on the edge
  uint8_t letter, number, mark;
  bool warns;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

// All moved right: the leading edge is column 6.
const EdgeCase EdgeCases[] = {
    {"LetterWarns", false, 6, 2, 'A', 0, 0, true},
    {"FillWarns", false, 6, 5, FillCode, 0, 0, true},
    {"NumberAloneWarns", false, 6, 1, ' ', 3, 0, true},
    {"MarkAloneNoWarning", false, 6, 3, ' ', 0, 1, false},
    {"NextToEdgeNoWarning", false, 5, 3, 'A', 0, 0, false},
    {"MarkedLetterWarns", true, 6, 2, 'A', 0, 1, true},
    {"UnmarkedLetterNoWarningForMarkedMove", true, 6, 2, 'A', 0, 0, false},
    {"MarkedEmptyNoWarning", true, 6, 4, ' ', 0, 1, false},
};

class EdgeTest : public DataShiftTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeTest, WarnsOnlyWhenDataWouldBeLost) {
  const EdgeCase& e = GetParam();
  Put(e.c, e.r, e.letter, e.number, e.mark);
  void (*command)() = e.marked ? MoveMarkedData : MoveAllData;
  // An answer N stops a warned move; without a warning the N is left over.
  ASSERT_TRUE(Run(command, {Key::Right, Typed('n')}));
  EXPECT_TRUE(Warned(e.warns ? 1 : 0));
  EXPECT_EQ(Pc.Keys.size(), e.warns ? 0u : 1u);
  if (e.warns) {
    EXPECT_TRUE(Holds(e.c, e.r, e.letter, e.number, e.mark)) << "N changes nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeTest, ::testing::ValuesIn(EdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataShiftTest, QuestionSwallowsOtherKeysAndTakesSmallLetters) {
  Put(1, 1, 'A');
  Put(2, 1, 'B');
  ASSERT_TRUE(Run(MoveAllData, {Key::Left, Typed('x'), Key::Enter, Key::Esc, Typed('y')}));
  EXPECT_TRUE(Holds(1, 1, 'B'));
  EXPECT_EQ(Count('A'), 0);
  EXPECT_TRUE(Pc.Keys.empty());
  EXPECT_TRUE(InfoLinesBlank());
}

TEST_F(DataShiftTest, AnswerNKeepsEverythingAndDoesNotRepaint) {
  Put(1, 1, 'A');
  Put(2, 1, 'B');
  Smudge();
  ASSERT_TRUE(Run(MoveAllData, {Key::Left, Typed('N')}));
  EXPECT_TRUE(Holds(1, 1, 'A'));
  EXPECT_TRUE(Holds(2, 1, 'B'));
  EXPECT_FALSE(Repainted());
  EXPECT_TRUE(InfoLinesBlank());
}

TEST_F(DataShiftTest, EmptyDiagramMovesWithoutQuestionAndRepaints) {
  Smudge();
  ASSERT_TRUE(Run(MoveAllData, {Key::Up}));
  EXPECT_TRUE(Warned(0));
  EXPECT_TRUE(Repainted());
  for (int c = 1; c <= Across; c++)
    for (int r = 1; r <= Down; r++) EXPECT_TRUE(Empty(c, r));
}

TEST_F(DataShiftTest, MoveAllLeftLosesColumnOneAndEmptiesTheLast) {
  for (int c = 1; c <= Across; c++)
    for (int r = 1; r <= Down; r++) Put(c, r, uint8_t('A' + c - 1), uint8_t(10 * c + r), r == 2);
  ASSERT_TRUE(Run(MoveAllData, {Key::Left, Typed('Y')}));
  EXPECT_TRUE(Warned(1));
  for (int c = 1; c < Across; c++)
    for (int r = 1; r <= Down; r++) EXPECT_TRUE(Holds(c, r, uint8_t('A' + c), uint8_t(10 * (c + 1) + r), r == 2));
  for (int r = 1; r <= Down; r++) EXPECT_TRUE(Empty(Across, r));
  EXPECT_EQ(Count('A'), 0);
  EXPECT_TRUE(OutsideUntouched());
}

TEST_F(DataShiftTest, MoveAllDropsAMarkAloneOnTheEdge) {
  Put(3, 1, ' ', 0, 1);
  ASSERT_TRUE(Run(MoveAllData, {Key::Up}));
  EXPECT_TRUE(Warned(0));
  EXPECT_TRUE(Empty(3, 1));
  for (int c = 1; c <= Across; c++)
    for (int r = 1; r <= Down; r++) EXPECT_EQ(PuzzleGrid.Marks[c][r], 0);
}

TEST_F(DataShiftTest, TrailingEdgeEmptiedForEachDirection) {
  struct {
    KeyPress key;
    int c1, r1, c2, r2;  // the trailing line
  } lines[] = {{Key::Left, Across, 1, Across, Down},
               {Key::Right, 1, 1, 1, Down},
               {Key::Up, 1, Down, Across, Down},
               {Key::Down, 1, 1, Across, 1}};
  for (const auto& l : lines) {
    for (int c = 1; c <= Across; c++)
      for (int r = 1; r <= Down; r++) Put(c, r, 'Q', 1, 1);
    scope.host.tones.clear();
    ASSERT_TRUE(Run(MoveAllData, {l.key, Typed('y')}));
    for (int c = 1; c <= Across; c++)
      for (int r = 1; r <= Down; r++) {
        bool trailing = c >= l.c1 && c <= l.c2 && r >= l.r1 && r <= l.r2;
        EXPECT_TRUE(trailing ? Empty(c, r) : Holds(c, r, 'Q', 1, 1)) << c << "," << r;
      }
    EXPECT_TRUE(OutsideUntouched());
  }
}

TEST_F(DataShiftTest, MarkedBlockOverwritesUnmarkedWithoutWarning) {
  Put(2, 2, 'A', 0, 1);
  Put(3, 2, 'B', 5, 0);  // unmarked, in the way
  Put(1, 2, 'C', 0, 0);  // unmarked on the leading edge
  ASSERT_TRUE(Run(MoveMarkedData, {Key::Right}));
  EXPECT_TRUE(Warned(0));
  EXPECT_TRUE(Holds(3, 2, 'A', 0, 1));
  EXPECT_TRUE(Empty(2, 2));
  EXPECT_TRUE(Holds(1, 2, 'C'));
  EXPECT_EQ(Count('B'), 0);
}

TEST_F(DataShiftTest, MarkedPairAtTheRightEdge) {
  Put(Across - 1, 3, 'A', 1, 1);
  Put(Across, 3, 'B', 2, 1);
  ASSERT_TRUE(Run(MoveMarkedData, {Key::Right, Typed('y')}));
  EXPECT_TRUE(Warned(1));
  EXPECT_TRUE(Holds(Across, 3, 'A', 1, 1));
  EXPECT_TRUE(Empty(Across - 1, 3));
  EXPECT_EQ(Count('B'), 0);
}

TEST_F(DataShiftTest, MarkedSquareOnTheEdgeAloneStays) {
  Put(Across, 3, 'B', 2, 1);
  ASSERT_TRUE(Run(MoveMarkedData, {Key::Right, Typed('y')}));
  EXPECT_TRUE(Warned(1));
  EXPECT_TRUE(Holds(Across, 3, 'B', 2, 1));
}

TEST_F(DataShiftTest, MarkedBlockMovesAgainAndAgain) {
  Put(1, 1, 'A', 0, 1);
  Put(1, 2, 'B', 0, 1);
  Put(2, 1, 'C', 0, 1);
  for (int i = 0; i < 3; i++) ASSERT_TRUE(Run(MoveMarkedData, {Key::Down}));
  EXPECT_TRUE(Warned(0));
  EXPECT_TRUE(Holds(1, 4, 'A', 0, 1));
  EXPECT_TRUE(Holds(1, 5, 'B', 0, 1));
  EXPECT_TRUE(Holds(2, 4, 'C', 0, 1));
  for (int r = 1; r <= 3; r++) EXPECT_TRUE(Empty(1, r) && Empty(2, r));
  // One more down: B sits on the edge, so the question comes.
  ASSERT_TRUE(Run(MoveMarkedData, {Key::Down, Typed('y')}));
  EXPECT_TRUE(Warned(1));
  EXPECT_TRUE(Holds(1, 5, 'A', 0, 1));
  EXPECT_TRUE(Holds(2, 5, 'C', 0, 1));
  EXPECT_EQ(Count('B'), 0);
  EXPECT_TRUE(OutsideUntouched());
}

TEST_F(DataShiftTest, ManyMovesLeaveTheSquaresOutside) {
  Put(3, 3, 'A', 1, 1);
  for (KeyPress k : {Key::Right, Key::Right, Key::Right, Key::Down, Key::Down, Key::Down}) {
    ASSERT_TRUE(Run(MoveAllData, {k, Typed('y')}));
    ASSERT_TRUE(Run(MoveMarkedData, {k, Typed('y')}));
  }
  EXPECT_TRUE(OutsideUntouched());
}

}  // namespace
