// Changing the diagram's size as a user does: B, then a click on the new lower right corner.
// The size is read back from a saved file; the picture and the pointer from snaps.
#include "dialogs_script.h"

namespace {

FileGrid Saved(const HeadlessRun& run) {
  FileGrid g;
  EXPECT_TRUE(ReadSaved(ReadFile(run.path("OUT")), g)) << "no puzzle file written";
  return g;
}

// The right and bottom grid lines of an across x down diagram, whole and yellow, with blue
// beyond them up to the diagram area's edge.
::testing::AssertionResult DiagramSize(const Snap& snap, int across, int down) {
  int right = across * 19 + 1, bottom = down * 16 + 1;
  if (ColoursIn(snap, {right, 1, right, bottom}) != Colours({Rgb::Yellow}))
    return ::testing::AssertionFailure() << "no right grid line at x " << right;
  if (ColoursIn(snap, {1, bottom, right, bottom}) != Colours({Rgb::Yellow}))
    return ::testing::AssertionFailure() << "no bottom grid line at y " << bottom;
  if (right < 438 && ColoursIn(snap, {right + 1, 0, 439, 338}) != Colours({Rgb::Blue}))
    return ::testing::AssertionFailure() << "something drawn right of the diagram";
  if (bottom < 337 && ColoursIn(snap, {0, bottom + 1, right, 338}) != Colours({Rgb::Blue}))
    return ::testing::AssertionFailure() << "something drawn below the diagram";
  return ::testing::AssertionSuccess();
}

const std::string PickPrompt = "Set mouse pointer to lower right corner square, and click .. ";

TEST(DimensionChange, ClickOnThreeTwoGivesFiveByFive) {
  HeadlessRun run = RunHeadless(DialogScript(MenuSide + "key b\nsnap picking.png\n" +
                                             OnSquare(3, 2) + "snap hand.png\nclick left\n"
                                             "snap after.png\n" + SaveAs("out") + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  FileGrid g = Saved(run);
  EXPECT_EQ(g.across, 5);
  EXPECT_EQ(g.down, 5);

  Snap picking = LoadSnap(run.path("picking.png"));
  EXPECT_TRUE(DiagramSize(picking, 23, 21));
  EXPECT_TRUE(TextShown(picking, 5, 340, PickPrompt, Rgb::LightCyan));
  EXPECT_TRUE(PointerShown(picking, ArrowPicture, 471, 323));
  // No legends and no messages while picking (the pointer stands at 471..486, 323..338).
  EXPECT_EQ(ColoursIn(picking, {450, 240, 639, 322}), Colours({Rgb::Blue}));
  EXPECT_EQ(ColoursIn(picking, {450, 320, 470, 339}), Colours({Rgb::Blue}));
  EXPECT_TRUE(PointerShown(LoadSnap(run.path("hand.png")), SlantHandPicture, 3 * 19 - 8,
                           2 * 16 - 1));

  Snap after = LoadSnap(run.path("after.png"));
  EXPECT_TRUE(DiagramSize(after, 5, 5));
  EXPECT_TRUE(PointerShown(after, UpHandPicture, 455, 15)) << "pointer on menu item A";
  EXPECT_EQ(ColoursIn(after, {450, 240, 639, 252}), Colours({Rgb::Blue}))
      << "Retrieve was not started by the click";
  EXPECT_TRUE(ColoursIn(after, {455, 258, 555, 300}).count(Rgb::Brown)) << "legends drawn";
}

TEST(DimensionChange, SquaresOutsideAreKeptAndShownAgain) {
  HeadlessRun run = RunHeadless(DialogScript(
      MenuSide + "key b\n" + OnSquare(23, 21) + "click left\n" + Park + "snap full.png\n" +
      TypeInto({{5, 5, 'a'}, {13, 5, 'b'}, {23, 21, 'c'}, {12, 21, 'd'}}) + OnSquare(14, 2) +
      "key PgUp\n" + MenuSide + "key b\n" + OnSquare(12, 21) + "click left\n" + Park +
      "snap narrow.png\n" + SaveAs("narrow") + MenuSide + "key b\n" + Park +
      "snap again.png\n" + OnSquare(23, 21) + "click right\n" + Park + "snap wide.png\n" +
      SaveAs("out") + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(DiagramSize(LoadSnap(run.path("full.png")), 23, 21));

  FileGrid narrow;
  ASSERT_TRUE(ReadSaved(ReadFile(run.path("NARROW")), narrow));
  EXPECT_EQ(narrow.across, 12);
  EXPECT_EQ(narrow.down, 21);
  EXPECT_EQ(narrow.letter[12][21], 'D');
  Snap narrowSnap = LoadSnap(run.path("narrow.png"));
  EXPECT_TRUE(DiagramSize(narrowSnap, 12, 21));
  EXPECT_TRUE(LetterShown(narrowSnap, 5, 5, 'A'));

  for (const char* name : {"again.png", "wide.png"}) {
    Snap snap = LoadSnap(run.path(name));
    EXPECT_TRUE(DiagramSize(snap, 23, 21)) << name;
    EXPECT_TRUE(LetterShown(snap, 13, 5, 'B')) << name;
    EXPECT_TRUE(LetterShown(snap, 23, 21, 'C')) << name;
    EXPECT_TRUE(Filled(snap, 14, 2)) << name;
  }
  FileGrid g = Saved(run);
  EXPECT_EQ(g.across, 23);
  EXPECT_EQ(g.down, 21);
  EXPECT_EQ(g.letter[13][5], 'B');
  EXPECT_EQ(g.letter[23][21], 'C');
  EXPECT_EQ(g.letter[14][2], '@');
}

TEST(DimensionChange, ClickOnLargestKeepsItAndRedraws) {
  HeadlessRun run = RunHeadless(DialogScript(
      MenuSide + "key b\n" + OnSquare(23, 21) + "click left\n" + TypeInto({{2, 2, 'x'}}) +
      // The diagram already is 23 x 21: nothing is redrawn before the pick, all of it after.
      "key End\nkey b\nsnap picking.png\n" + OnSquare(23, 21) + "click middle\n" + Park +
      "snap after.png\n" + SaveAs("out") + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  FileGrid g = Saved(run);
  EXPECT_EQ(g.across, 23);
  EXPECT_EQ(g.down, 21);
  Snap picking = LoadSnap(run.path("picking.png"));
  EXPECT_TRUE(ColoursIn(picking, {455, 258, 555, 300}).count(Rgb::Brown))
      << "legends still there: the screen was not cleared before the pick";
  Snap after = LoadSnap(run.path("after.png"));
  EXPECT_TRUE(DiagramSize(after, 23, 21));
  EXPECT_TRUE(LetterShown(after, 2, 2, 'X'));
}

TEST(DimensionChange, HeldButtonFromTheMenuPicksNothingUntilOverTheDiagram) {
  // B chosen with the mouse: the button held on, the pointer moved to the right of the
  // diagram, no pick; then released, moved onto (6, 7) and clicked.
  HeadlessRun run = RunHeadless(DialogScript(
      "move 455 31\ndown left\nwait 300\nsnap held.png\nup\nkey q\n" + OnSquare(6, 7) +
      "click left\n" + SaveAs("out") + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(TextShown(LoadSnap(run.path("held.png")), 5, 340, PickPrompt, Rgb::LightCyan));
  FileGrid g = Saved(run);
  EXPECT_EQ(g.across, 6);
  EXPECT_EQ(g.down, 7);
}

TEST(DimensionChange, LongClickEndsOnlyWhenReleasedAndRunsNoCommand) {
  HeadlessRun run = RunHeadless(DialogScript(MenuSide + "key b\n" + OnSquare(9, 8) +
                                             "down left\nwait 500\nsnap held.png\nup\nwait 200\n"
                                             "snap released.png\n" + SaveAs("out") + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* name : {"held.png", "released.png"}) {
    Snap snap = LoadSnap(run.path(name));
    EXPECT_TRUE(DiagramSize(snap, 9, 8)) << name;
    EXPECT_FALSE(TextShown(snap, 450, 240, "File name (and ESC):", Rgb::BrightRed))
        << name << ": the held button ran Retrieve";
  }
  FileGrid g = Saved(run);
  EXPECT_EQ(g.across, 9);
  EXPECT_EQ(g.down, 8);
}

}  // namespace
