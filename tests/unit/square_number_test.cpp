// The whole-number conversion, and the square number entry in-process: what is stored,
// the refusals, and what the square and the prompt area show afterwards.
#include "dialogs/square_number.h"

#include "dialog_test_keys.h"
#include "puzzle/puzzle_grid.h"
#include "screen/diagram_view.h"
#include "working_screen_fixture.h"

namespace {

struct NumberCase {
  const char* text;
  bool accepted;
  long value;
};

const NumberCase NumberCases[] = {
    {"0", true, 0},
    {"7", true, 7},
    {"+7", true, 7},
    {"-0", true, 0},
    {"-1", true, -1},
    {"255", true, 255},
    {"300", true, 300},
    {"0012", true, 12},
    {"$1F", true, 31},
    {"$1f", true, 31},
    {"$ff", true, 255},
    {"+$10", true, 16},
    {"-$10", true, -16},
    {"   12", true, 12},
    {"99999", true, 99999},
    {"", false, 0},
    {" ", false, 0},
    {"+", false, 0},
    {"-", false, 0},
    {"$", false, 0},
    {"+$", false, 0},
    {"1A", false, 0},
    {"A", false, 0},
    {"12 ", false, 0},
    {"1 2", false, 0},
    {"1.5", false, 0},
    {"$G", false, 0},
    {"$+1", false, 0},
    {"--1", false, 0},
    {"\t1", false, 0},
    {"99999999999999999999999999", false, 0},
    {"$FFFFFFFFFFFFFFFFFFFF", false, 0},
};

TEST(WholeNumber, AcceptsOnlyWholeNumbers) {
  for (const NumberCase& c : NumberCases) {
    long value = -12345;
    bool accepted = WholeNumber(c.text, value);
    EXPECT_EQ(accepted, c.accepted) << '"' << c.text << '"';
    if (c.accepted) {
      EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
  }
}

class SquareNumberTest : public ::testing::Test {
 protected:
  StoppingHostScope scope;
  uint16_t x = 0, y = 0;  // origin of square (3, 4)
  void SetUp() override {
    OpenTestScreen();
    TheHost = &scope.host;
    DrawGridLines();
    PuzzleGrid.Letters[3][4] = 'Q';
    PuzzleGrid.Numbers[3][4] = 12;
    PuzzleGrid.Marks[3][4] = 1;
    DrawDiagram();
    SquareOrigin(3, 4, x, y);
  }
  // Runs the entry on the buffered keys; false when it waits for more.
  bool Enter(std::vector<KeyPress> keys) {
    LoadKeys(keys);
    try {
      EnterSquareNumber(3, 4);
      return true;
    } catch (const ProgramHalt& h) {
      EXPECT_EQ(h.status, 99);
      return false;
    }
  }
  std::vector<KeyPress> Typing(const std::string& text) {
    std::vector<KeyPress> keys = TypedText(text);
    keys.push_back(Key::Enter);
    return keys;
  }
};

struct EntryCase {
  const char* name;
  std::vector<std::string> entries;  // each ended by Enter; the last one is accepted
  int stored;
  int refusals;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

const std::vector<EntryCase> EntryCases = {
    {"Decimal", {"7"}, 7, 0},
    {"Plus", {"+7"}, 7, 0},
    {"Hexadecimal", {"$1F"}, 31, 0},
    {"SmallHexLetters", {"$ff"}, 255, 0},
    {"Largest", {"255"}, 255, 0},
    {"EmptyRemoves", {""}, 0, 0},
    {"ZeroRemoves", {"0"}, 0, 0},
    {"MinusZeroRemoves", {"-0"}, 0, 0},
    {"LetterAfterDigitsRefused", {"1A", "9"}, 9, 1},
    {"BlankRefused", {" ", "5"}, 5, 1},
    {"LoneSignRefused", {"-", "5"}, 5, 1},
    {"TooLargeRefused", {"256", "300", "99999", "200"}, 200, 3},
    {"NegativeRefused", {"-1", "-$1", "1"}, 1, 2},
};

class SquareNumberEntry : public SquareNumberTest,
                          public ::testing::WithParamInterface<EntryCase> {};

TEST_P(SquareNumberEntry, StoresOnlyAcceptedNumbers) {
  const EntryCase& c = GetParam();
  std::vector<KeyPress> keys;
  for (const std::string& e : c.entries) {
    std::vector<KeyPress> k = Typing(e);
    keys.insert(keys.end(), k.begin(), k.end());
  }
  ASSERT_TRUE(Enter(keys));
  EXPECT_EQ(PuzzleGrid.Numbers[3][4], c.stored);
  EXPECT_EQ(RefusalCues(scope.host.tones), c.refusals);
  EXPECT_EQ(PuzzleGrid.Letters[3][4], 'Q');
  EXPECT_EQ(PuzzleGrid.Marks[3][4], 1);
  EXPECT_TRUE(Pc.Keys.empty());
  // The number area shows the new number in light cyan on light gray, or nothing.
  unsigned area = ColoursIn(x, y, x + 10, y + 3);
  if (c.stored > 0)
    EXPECT_EQ(area, Bit(7) | Bit(11));
  else
    EXPECT_EQ(area, Bit(7));
  EXPECT_EQ(ColoursIn(450, 240, 639, 319), Bit(1)) << "prompt area not cleared";
  EXPECT_LT(Pc.PointerCounter, 1);
}

INSTANTIATE_TEST_SUITE_P(Entries, SquareNumberEntry, ::testing::ValuesIn(EntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SquareNumberTest, EscOnEmptyRemovesTheNumber) {
  ASSERT_TRUE(Enter({Key::Esc}));
  EXPECT_EQ(PuzzleGrid.Numbers[3][4], 0);
  EXPECT_EQ(ColoursIn(x, y, x + 10, y + 3), Bit(7));
}

TEST_F(SquareNumberTest, EscDoesNotCancel) {
  std::vector<KeyPress> keys = TypedText("7");
  keys.push_back(Key::Esc);
  ASSERT_TRUE(Enter(keys));
  EXPECT_EQ(PuzzleGrid.Numbers[3][4], 7);
}

TEST_F(SquareNumberTest, PromptAndCornerWhileAsking) {
  ASSERT_FALSE(Enter({}));
  // The NumberCorner: 4 x 4 blue at the square's origin.
  EXPECT_EQ(ColoursIn(x, y, x + 3, y + 3), Bit(1));
  // The prompt in colour 15 at (450, 240), the empty field with its cursor below.
  EXPECT_EQ(ColoursIn(450, 240, 639, 247), Bit(1) | Bit(15));
  EXPECT_EQ(ColoursIn(450, 255, 457, 265), Bit(1) | Bit(15));
  EXPECT_EQ(ColoursIn(458, 248, 639, 319), Bit(1));
  EXPECT_EQ(PuzzleGrid.Numbers[3][4], 12) << "nothing stored before a text is accepted";
}

TEST_F(SquareNumberTest, RefusedEntryStartsAgainOnAnEmptyField) {
  std::vector<KeyPress> keys = TypedText("1A");
  keys.push_back(Key::Enter);
  keys.push_back(Typed('7'));
  ASSERT_FALSE(Enter(keys));
  EXPECT_EQ(RefusalCues(scope.host.tones), 1);
  // Only the 7 and the cursor after it show; the refused A is gone.
  EXPECT_EQ(ColoursIn(450, 255, 457, 262) & Bit(15), Bit(15));
  EXPECT_EQ(ColoursIn(458, 255, 465, 262), Bit(1));
  EXPECT_EQ(ColoursIn(466, 255, 639, 262), Bit(1));
}

TEST_F(SquareNumberTest, LetterCellKeptWhenNumberChanges) {
  // The letter cell lies below the number area; the entry does not redraw it.
  unsigned before = ColoursIn(x + 4, y + 6, x + 11, y + 13);
  ASSERT_TRUE(Enter(Typing("255")));
  EXPECT_EQ(ColoursIn(x + 4, y + 6, x + 11, y + 13), before);
  // The grid lines around the square stay whole, so later flood fills stay inside it.
  EXPECT_EQ(ColoursIn(x - 2, y - 2, x - 2, y + 14), Bit(14));
  EXPECT_EQ(ColoursIn(x + 17, y - 2, x + 17, y + 14), Bit(14));
  EXPECT_EQ(ColoursIn(x - 2, y - 2, x + 17, y - 2), Bit(14));
  EXPECT_EQ(ColoursIn(x - 2, y + 14, x + 17, y + 14), Bit(14));
}

}  // namespace
