// Numbering squares as a user does: the right button or Home on a square, a typed number,
// Enter or Esc. What is stored is read back from a saved file; what shows, from snaps.
#include "dialogs_script.h"

namespace {

// Saves the puzzle as OUT and reads the file back.
FileGrid Saved(const HeadlessRun& run) {
  FileGrid g;
  EXPECT_TRUE(ReadSaved(ReadFile(run.path("OUT")), g)) << "no puzzle file written";
  return g;
}

const std::string End = SaveAs("out") + QuitYes;

TEST(SquareNumber, RightButtonAndHexadecimal) {
  HeadlessRun run = RunHeadless(DialogScript(OnSquare(3, 2) + "click right\ntype $1F\nkey Enter\n" +
                                             Park + "snap after.png\n" + End));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Saved(run).number[3][2], 31);
  EXPECT_EQ(RefusalCount(run), 0);
  Snap snap = LoadSnap(run.path("after.png"));
  EXPECT_TRUE(NumberShown(snap, 3, 2));
  EXPECT_FALSE(NumberShown(snap, 4, 2));
  // The prompt area is blank again but for the keypad legends, drawn anew.
  EXPECT_EQ(ColoursIn(snap, {450, 240, 639, 252}), Colours({Rgb::Blue}));
  EXPECT_TRUE(ColoursIn(snap, {455, 258, 555, 300}).count(Rgb::Brown));
}

TEST(SquareNumber, HomeKeyThenEscKeepsTheTextThenEscOnEmptyRemoves) {
  HeadlessRun run = RunHeadless(DialogScript(
      OnSquare(5, 4) + "key Home\ntype 12\nkey Esc\n" + Park + "snap twelve.png\n" +
      OnSquare(7, 7) + "key Home\ntype 9\nkey Enter\n" +
      OnSquare(5, 4) + "key Home\nkey Esc\n" + Park + "snap removed.png\n" + End));
  ASSERT_EQ(run.status, 0) << run.err;
  FileGrid g = Saved(run);
  EXPECT_EQ(g.number[5][4], 0);
  EXPECT_EQ(g.number[7][7], 9);
  EXPECT_TRUE(NumberShown(LoadSnap(run.path("twelve.png")), 5, 4));
  Snap removed = LoadSnap(run.path("removed.png"));
  EXPECT_TRUE(OpenEmpty(removed, 5, 4)) << "number area cleared, NumberCorner gone";
  EXPECT_TRUE(NumberShown(removed, 7, 7));
}

TEST(SquareNumber, TextThatIsNoNumberIsRefusedAndAskedAgain) {
  HeadlessRun run = RunHeadless(DialogScript(
      OnSquare(2, 2) + "click right\ntype 1A\nkey Enter\nsnap again.png\ntype 7\nkey Enter\n" +
      OnSquare(2, 3) + "click right\ntype 300\nkey Enter\ntype -1\nkey Enter\ntype +8\nkey Enter\n" +
      OnSquare(2, 4) + "click right\nkey Space\nkey Enter\ntype -0\nkey Enter\n" + End));
  ASSERT_EQ(run.status, 0) << run.err;
  FileGrid g = Saved(run);
  EXPECT_EQ(g.number[2][2], 7);
  EXPECT_EQ(g.number[2][3], 8);
  EXPECT_EQ(g.number[2][4], 0);
  EXPECT_EQ(RefusalCount(run), 4);  // 1A, 300, -1, a lone blank
  // After the refusal the prompt stays and the field is empty, its cursor in cell 1.
  Snap again = LoadSnap(run.path("again.png"));
  EXPECT_TRUE(TextShown(again, 450, 240, "Square number (and ESC):", Rgb::BrightRed));
  EXPECT_TRUE(TextShown(again, 450, 257, "_", Rgb::BrightRed));
  EXPECT_EQ(ColoursIn(again, {458, 253, 639, 268}), Colours({Rgb::Blue}));
}

TEST(SquareNumber, PromptAreaWhileEntering) {
  HeadlessRun run = RunHeadless(DialogScript(OnSquare(6, 3) + "key Home\ntype $1\nsnap entry.png\n"
                                             "key Enter\n" + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  Snap snap = LoadSnap(run.path("entry.png"));
  EXPECT_TRUE(TextShown(snap, 450, 240, "Square number (and ESC):", Rgb::BrightRed));
  EXPECT_TRUE(TextShown(snap, 450, 255, "$1 ", Rgb::BrightRed));
  EXPECT_TRUE(TextShown(snap, 466, 257, "_", Rgb::BrightRed));
  // Legend boxes gone: the rest of the prompt area is blue.
  EXPECT_EQ(ColoursIn(snap, {450, 268, 639, 319}), Colours({Rgb::Blue}));
  // The NumberCorner marks the square being numbered; the pointer is hidden.
  EXPECT_EQ(ColoursIn(snap, {OriginX(6), OriginY(3), OriginX(6) + 3, OriginY(3) + 3}),
            Colours({Rgb::Blue}));
  EXPECT_EQ(ColoursIn(snap, {OriginX(6) + 4, OriginY(3), OriginX(6) + 16, OriginY(3) + 13}),
            Colours({Rgb::LightGray}));
  EXPECT_FALSE(PointerShown(snap, SlantHandPicture, 6 * 19 - 8, 3 * 16 - 1));
}

TEST(SquareNumber, NumberKeepsTheLetterAndTheNumberAboveIt) {
  HeadlessRun run = RunHeadless(DialogScript(OnSquare(4, 4) + "key q\n" + "click right\ntype 255\n"
                                             "key Enter\n" + Park + "snap both.png\n" + End));
  ASSERT_EQ(run.status, 0) << run.err;
  FileGrid g = Saved(run);
  EXPECT_EQ(g.letter[4][4], 'Q');
  EXPECT_EQ(g.number[4][4], 255);
  Snap snap = LoadSnap(run.path("both.png"));
  EXPECT_TRUE(LetterShown(snap, 4, 4, 'Q'));
  EXPECT_TRUE(NumberShown(snap, 4, 4));
}

}  // namespace
