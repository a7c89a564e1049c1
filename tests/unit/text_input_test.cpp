// The line editor, through tables of key sequences: the text it returns, the refusal cues
// it plays, and what the field shows, at the end of the entry and in the middle of it.
#include "dialogs/text_input.h"

#include <cstring>

#include "dialog_test_keys.h"
#include "working_screen_fixture.h"

namespace {

// A character cell is 8 pixels wide, so cell n starts at 450 + (n - 1) * 8: cell 3 at x 466.
constexpr int FieldX = 450, FieldY = 255;
// The band the field may draw in: the insert mark one cell left of it, the cursor under it.
constexpr int BandX1 = FieldX - 8, BandY1 = FieldY, BandX2 = 639, BandY2 = FieldY + 10;

// Run feeds the editor from the buffered keys and tells whether the entry ended or was still
// waiting; Shows then compares the page with a picture drawn by Expected. LoadKeys has to come
// before Run, and Shows relies on the two background colours painted in SetUp.
class EditLineTest : public ::testing::Test {
 protected:
  StoppingHostScope scope;
  void SetUp() override {
    OpenTestScreen();
    // The refusal cues are counted from this host's tones, and its halt is what gets Run out of an
    // unfinished entry.
    TheHost = &scope.host;
    // The order matters: the full-page magenta would wipe out the blue area if it were painted
    // second.
    PaintPage(0, 0, 639, 349, 5);                  // magenta: what stays magenta was untouched
    PaintPage(BandX1, 240, 639, 319, 1);           // the caller's cleared area, blue
    setcolor(15);
    // The editor takes its field's place from the current position, so this must be set before
    // Run.
    moveto(FieldX, FieldY);
  }

  // Runs the editor on the buffered keys; false when it ran out of keys (stopped mid-entry).
  bool Run(const std::string& initial, int maxLength, std::string& result) {
    // When the keys run out, the halt arrives as an exception with status 99. It leaves EditLine
    // before the assignment, so result keeps its old value, while the page still shows the entry
    // as it looked while waiting.
    try {
      result = EditLine(initial, 15, 1, maxLength);
      return true;
    } catch (const ProgramHalt& h) {
      EXPECT_EQ(h.status, 99);
      return false;
    }
  }

  // What the band should show: text in colour 15 from the field's start, the cursor under
  // cell `cursor` (1-based, 0 for none), and the insert mark if asked for, all on blue.
  static void Expected(const std::string& text, int cursor, bool mark,
                       uint8_t out[BandY2 - BandY1 + 1][BandX2 - BandX1 + 1]) {
    // The picture is drawn on the real page with the same text routines and then copied out, so no
    // glyph shapes need to be written down here. The page is saved first and put back at the end,
    // or the comparison would be made against this drawing instead of the editor's.
    static uint8_t saved[ScreenHeight][ScreenWidth];
    std::memcpy(saved, Pc.Pages[0], sizeof saved);
    PaintPage(BandX1, BandY1, BandX2, BandY2, 1);
    setcolor(15);
    outtextxy(FieldX, FieldY, text);
    // The underscore sits two lines lower than the text, which is why the band reaches below the
    // character cells. Cursor 4 after "ABC" lands at x 474, one cell past the last letter.
    if (cursor > 0) outtextxy(FieldX + (cursor - 1) * 8, FieldY + 2, "_");
    if (mark) outtextxy(FieldX - 8, FieldY, "\x18");
    for (int y = BandY1; y <= BandY2; y++)
      for (int x = BandX1; x <= BandX2; x++) out[y - BandY1][x - BandX1] = Pc.Pages[0][y][x];
    std::memcpy(Pc.Pages[0], saved, sizeof saved);
  }

  // The field band shows exactly the expected picture, and nothing outside it changed.
  static ::testing::AssertionResult Shows(const std::string& text, int cursor, bool mark) {
    // Static like the saved page, so each call overwrites the picture of the one before.
    static uint8_t want[BandY2 - BandY1 + 1][BandX2 - BandX1 + 1];
    Expected(text, cursor, mark, want);
    for (int y = BandY1; y <= BandY2; y++)
      for (int x = BandX1; x <= BandX2; x++)
        if (Pc.Pages[0][y][x] != want[y - BandY1][x - BandX1])
          return ::testing::AssertionFailure()
                 << "pixel (" << x << ", " << y << ") is " << int(Pc.Pages[0][y][x])
                 << ", want " << int(want[y - BandY1][x - BandX1]) << " for \"" << text
                 << "\" cursor " << cursor << (mark ? " with mark" : "");
    // The second pass covers the screen outside the band: blue within the cleared area, such as
    // (500, 300), and magenta elsewhere, such as (100, 100). A stray pixel drawn in either
    // colour's area is caught unless it has that same colour.
    for (int y = 0; y < ScreenHeight; y++)
      for (int x = 0; x < ScreenWidth; x++) {
        bool band = x >= BandX1 && x <= BandX2 && y >= BandY1 && y <= BandY2;
        bool cleared = x >= BandX1 && y >= 240 && y <= 319;
        int expected = cleared ? 1 : 5;
        if (!band && Pc.Pages[0][y][x] != expected)
          return ::testing::AssertionFailure()
                 << "pixel (" << x << ", " << y << ") outside the field was drawn";
      }
    return ::testing::AssertionSuccess();
  }
};

// One finished entry. The keys must contain an ending key, and it must be the last, since the test
// also checks that no keys are left over.
struct EndedCase {
  const char* name;
  std::string initial;
  int maxLength;
  std::vector<KeyPress> keys;  // the last one ends the entry
  std::string result;          // returned, and shown in the field without a cursor
  int refusals;                // cue 1 played this often
};

// GoogleTest picks this overload up by argument type and prints the case's name in messages
// instead of a dump of its bytes.
void PrintTo(const EndedCase& c, std::ostream* os) { *os << c.name; }

// Lets a table row mix typed text with single keys; the parts are appended in the order given.
std::vector<KeyPress> Join(std::initializer_list<std::vector<KeyPress>> parts) {
  std::vector<KeyPress> keys;
  for (const auto& p : parts) keys.insert(keys.end(), p.begin(), p.end());
  return keys;
}

// OverwriteThenEndThenLimit, traced: on "21" the 1 replaces the 2, End goes behind the last
// character, 5 makes "115", and 7 is refused at the limit of 3. In
// InsOnFullTextRefusedStaysOverwrite it is Ins itself that is refused, so the X replaces the A. In
// InsertUntilFullThenRefused the X fits, and Y and Z give one cue each.
const std::vector<EndedCase> EndedCases = {
    {"EmptyEnter", "", 25, {Key::Enter}, "", 0},
    {"EmptyEsc", "", 25, {Key::Esc}, "", 0},
    {"EscKeepsTyping", "", 25, Join({TypedText("ABC"), {Key::Esc}}), "ABC", 0},
    {"SmallLettersCapitalised", "", 25, Join({TypedText("puz1"), {Key::Enter}}), "PUZ1", 0},
    {"HighCodesUnchanged", "", 25, {{0, 0x82}, {0, 0xE0}, {0, 0xFF}, Key::Enter},
     "\x82\xE0\xFF", 0},
    {"OverwriteThenEndThenLimit", "21", 3,
     Join({TypedText("1"), {Key::End}, TypedText("5"), TypedText("7"), {Key::Enter}}), "115", 1},
    {"OverwriteBeyondLimit", "", 3, Join({TypedText("ABCDE"), {Key::Enter}}), "ABC", 2},
    {"RightAtEndRefused", "AB", 25, {Key::End, Key::Right, Key::Enter}, "AB", 1},
    {"RightAtLimitRefused", "ABC", 3, {Key::Right, Key::Right, Key::Right, Key::Right, Key::Enter},
     "ABC", 1},
    {"LeftAtStartSilent", "AB", 25, {Key::Left, Key::Left, Key::Enter}, "AB", 0},
    {"InsOnFullTextRefusedStaysOverwrite", "ABC", 3, Join({{Key::Ins}, TypedText("X"), {Key::Enter}}),
     "XBC", 1},
    {"InsertUntilFullThenRefused", "AB", 3, Join({{Key::Ins}, TypedText("XYZ"), {Key::Enter}}),
     "XAB", 2},
    {"InsertInMiddle", "ABC", 25, Join({{Key::Right, Key::Ins}, TypedText("X"), {Key::Enter}}),
     "AXBC", 0},
    {"InsertThenOverwriteAgain", "ABC", 25,
     Join({{Key::Ins}, TypedText("X"), {Key::Ins}, TypedText("Y"), {Key::Enter}}), "XYBC", 0},
    {"BackspaceAtStartNothing", "ABC", 25, {Key::Backspace, Key::Enter}, "ABC", 0},
    {"BackspaceAtEnd", "ABC", 25, {Key::End, Key::Backspace, Key::Enter}, "AB", 0},
    {"BackspaceInMiddle", "ABCD", 25, {Key::Right, Key::Right, Key::Backspace, Key::Enter}, "ACD", 0},
    {"DelAfterLastNothing", "ABC", 25, {Key::End, Key::Del, Key::Enter}, "ABC", 0},
    {"DelFirst", "ABC", 25, {Key::Del, Key::Enter}, "BC", 0},
    {"DelLast", "ABC", 25, {Key::Right, Key::Right, Key::Del, Key::Enter}, "AB", 0},
    {"DelAll", "AB", 25, {Key::Del, Key::Del, Key::Del, Key::Enter}, "", 0},
    {"HomeThenOverwrite", "ABC", 25, Join({{Key::End, Key::Home}, TypedText("X"), {Key::Enter}}),
     "XBC", 0},
    {"TabAndCtrlLetterIgnored", "AB", 25, {Key::Tab, Key::CtrlA, Key::AltX, Key::Enter}, "AB", 0},
    {"CtrlEnterEnds", "", 25, Join({TypedText("Q"), {Key::CtrlEnter}}), "Q", 0},
    {"KeypadDigitsAreTyped", "", 25, {Key::Keypad8, Key::Keypad4, Key::Keypad6, Key::Keypad2, Key::Enter},
     "8462", 0},
    {"BlankIsTyped", "", 25, Join({TypedText("A B"), {Key::Enter}}), "A B", 0},
    {"UpEnds", "", 25, Join({TypedText("A"), {Key::Up}}), "A", 0},
    {"DownEnds", "", 25, Join({TypedText("A"), {Key::Down}}), "A", 0},
    {"PgUpEnds", "", 25, Join({TypedText("A"), {Key::PgUp}}), "A", 0},
    {"PgDnEnds", "", 25, Join({TypedText("A"), {Key::PgDn}}), "A", 0},
    {"F1Ends", "", 25, Join({TypedText("A"), {Key::F1}}), "A", 0},
    {"F10Ends", "", 25, Join({TypedText("A"), {Key::F10}}), "A", 0},
    {"EndWithInsertOnErasesMark", "AB", 25, {Key::Ins, Key::Enter}, "AB", 0},
};

class EditLineEnded : public EditLineTest, public ::testing::WithParamInterface<EndedCase> {};

TEST_P(EditLineEnded, ReturnsTextCuesAndShowsIt) {
  const EndedCase& c = GetParam();
  LoadKeys(c.keys);
  std::string result;
  // Stops here if the entry is still waiting, as result would then be empty and the cursor still
  // on the screen.
  ASSERT_TRUE(Run(c.initial, c.maxLength, result)) << "the entry did not end";
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(RefusalCues(scope.host.tones), c.refusals);
  EXPECT_TRUE(Pc.Keys.empty()) << "keys left after the ending key";
  // Cursor 0 and no mark: the editor has to erase both on ending, also when insert was still on.
  EXPECT_TRUE(Shows(c.result, 0, false));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, EditLineEnded, ::testing::ValuesIn(EndedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One entry caught while it waits for the next key. An ending key in the list would make Run
// return true and fail the test.
struct MidCase {
  const char* name;
  std::string initial;
  int maxLength;
  std::vector<KeyPress> keys;  // no ending key: the entry is looked at while it waits
  std::string shown;
  int cursor;  // cell of the cursor, 1-based
  bool mark;   // insert mark shown
  int refusals;
};

void PrintTo(const MidCase& c, std::ostream* os) { *os << c.name; }

// The cursor may stand one cell past the text, even at the limit: "ABCD" with a limit of 3 leaves
// "ABC" and cursor 4, with one cue for the D. In InsertedCursorStaysUnderB the X goes in at cell 2
// and pushes the B to cell 3, and the cursor moves along with it.
const std::vector<MidCase> MidCases = {
    {"StartsUnderFirstCharacter", "21", 3, {}, "21", 1, false, 0},
    {"EmptyStart", "", 25, {}, "", 1, false, 0},
    {"OverwriteMovesOn", "21", 3, TypedText("1"), "11", 2, false, 0},
    {"EndCarriesCursorPastLast", "ABC", 25, {Key::End}, "ABC", 4, false, 0},
    {"RightAndLeft", "ABC", 25, {Key::Right, Key::Right, Key::Left}, "ABC", 2, false, 0},
    {"HomeBackToStart", "ABC", 25, {Key::End, Key::Home}, "ABC", 1, false, 0},
    {"InsertMarkShown", "AB", 25, {Key::Ins}, "AB", 1, true, 0},
    {"InsertMarkErasedByIns", "AB", 25, {Key::Ins, Key::Ins}, "AB", 1, false, 0},
    {"InsertedCursorStaysUnderB", "ABC", 25, Join({{Key::Right, Key::Ins}, TypedText("X")}), "AXBC",
     3, true, 0},
    {"InsertAtStartShiftsTail", "ABC", 25, Join({{Key::Ins}, TypedText("XY")}), "XYABC", 3, true, 0},
    {"InsertAtEnd", "AB", 25, Join({{Key::End, Key::Ins}, TypedText("C")}), "ABC", 4, true, 0},
    {"InsertFullRefused", "AB", 3, Join({{Key::Ins}, TypedText("XY")}), "XAB", 2, true, 1},
    {"BackspaceMiddleRedrawsTail", "ABCD", 25, {Key::Right, Key::Right, Key::Backspace}, "ACD", 2,
     false, 0},
    {"BackspaceAtEndClearsCell", "ABC", 25, {Key::End, Key::Backspace}, "AB", 3, false, 0},
    {"DelFirstRedrawsTail", "ABC", 25, {Key::Del}, "BC", 1, false, 0},
    {"DelMiddle", "ABCD", 25, {Key::Right, Key::Del}, "ACD", 2, false, 0},
    {"CursorStopsAtLimit", "", 3, TypedText("ABCD"), "ABC", 4, false, 1},
    {"RightRefusedAtEnd", "A", 25, {Key::Right, Key::Right}, "A", 2, false, 1},
};

class EditLineMid : public EditLineTest, public ::testing::WithParamInterface<MidCase> {};

TEST_P(EditLineMid, ShowsTextCursorAndMark) {
  const MidCase& c = GetParam();
  LoadKeys(c.keys);
  std::string result;
  // The returned text is of no use here, because the halt prevents the assignment; what was typed
  // is judged from the screen alone.
  ASSERT_FALSE(Run(c.initial, c.maxLength, result)) << "the entry ended early";
  EXPECT_EQ(RefusalCues(scope.host.tones), c.refusals);
  EXPECT_TRUE(Shows(c.shown, c.cursor, c.mark));
}

INSTANTIATE_TEST_SUITE_P(Keys, EditLineMid, ::testing::ValuesIn(MidCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After "AB" the cursor is at cell 3 and Left takes it to cell 2, so the current position ends at
// x 458, not behind the text. Its y is the text's line, not the lower one of the cursor.
TEST_F(EditLineTest, EndsAtCursorPositionWithCurrentColourText) {
  LoadKeys(Join({TypedText("AB"), {Key::Left, Key::Enter}}));
  std::string result;
  ASSERT_TRUE(Run("", 25, result));
  EXPECT_EQ(getx(), FieldX + 8);
  EXPECT_EQ(gety(), FieldY);
}

TEST_F(EditLineTest, FieldStartsAtCurrentPosition) {
  // Replaces the position from SetUp, still inside the cleared area. The usual field place must
  // then stay plain blue, and the one typed character leaves the position at 500 + 8.
  moveto(500, 270);
  LoadKeys(Join({TypedText("Z"), {Key::Enter}}));
  std::string result;
  ASSERT_TRUE(Run("", 25, result));
  EXPECT_EQ(result, "Z");
  EXPECT_EQ(ColoursIn(500, 270, 507, 277) & Bit(15), Bit(15));
  EXPECT_EQ(ColoursIn(FieldX, FieldY, FieldX + 7, FieldY + 7), Bit(1));
  EXPECT_EQ(getx(), 508);
}

}  // namespace
