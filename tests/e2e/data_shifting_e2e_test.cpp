// Moving the data as a user does: J or K, an arrow key, and Y or N when data would be lost.
// Where the data went is read back from a saved file; the messages and the picture from snaps.
#include "dialogs_script.h"

namespace {

// Cue 0 before the warnings; the Exit question that ends every script plays it once more.
int Warnings(const HeadlessRun& run) { return WarningCount(run) - 1; }

struct DirectionCase {
  const char* name;
  const char* key;
  int dc, dr;
  int edgeC, edgeR;  // a square of the 21 x 21 diagram's leading edge
};

void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

const DirectionCase Directions[] = {
    {"Left", "Left", -1, 0, 1, 8},
    {"Right", "Right", 1, 0, 21, 8},
    {"Up", "Up", 0, -1, 8, 1},
    {"Down", "Down", 0, 1, 8, 21},
};

class MoveAll : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(MoveAll, WithoutWarning) {
  const DirectionCase& d = GetParam();
  HeadlessRun run = RunHeadless(DialogScript(TypeInto({{10, 10, 'm'}}) + OnSquare(12, 12) +
                                             "key PgUp\n" + MenuSide + "key j\nsnap asking.png\n"
                                             "key " + d.key + "\n" + Park + "snap moved.png\n" +
                                             SaveAs("out") + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Warnings(run), 0);
  FileGrid g;
  ASSERT_TRUE(ReadSaved(ReadFile(run.path("OUT")), g));
  EXPECT_EQ(g.letter[10 + d.dc][10 + d.dr], 'M');
  EXPECT_EQ(g.letter[12 + d.dc][12 + d.dr], '@');
  EXPECT_EQ(g.letter[10][10], ' ');
  Snap asking = LoadSnap(run.path("asking.png"));
  EXPECT_TRUE(TextShown(asking, 450, 320, "Press \x18\x19\x1A\x1B or ESC", Rgb::LightGreen));
  Snap moved = LoadSnap(run.path("moved.png"));
  EXPECT_TRUE(LetterShown(moved, 10 + d.dc, 10 + d.dr, 'M'));
  EXPECT_TRUE(Filled(moved, 12 + d.dc, 12 + d.dr));
  EXPECT_TRUE(OpenEmpty(moved, 10, 10));
  EXPECT_EQ(ColoursIn(moved, {450, 320, 639, 339}), Colours({Rgb::Blue})) << "messages cleared";
}

TEST_P(MoveAll, WarningAnsweredYes) {
  const DirectionCase& d = GetParam();
  HeadlessRun run = RunHeadless(DialogScript(
      TypeInto({{10, 10, 'm'}, {d.edgeC, d.edgeR, 'e'}}) + MenuSide + "key j\nkey " + d.key +
      "\nsnap warning.png\nkey x\nkey y\n" + Park + "snap moved.png\n" + SaveAs("out") + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Warnings(run), 1);
  FileGrid g;
  ASSERT_TRUE(ReadSaved(ReadFile(run.path("OUT")), g));
  EXPECT_EQ(g.letter[10 + d.dc][10 + d.dr], 'M');
  int lost = 0;
  for (int c = 1; c <= 21; c++)
    for (int r = 1; r <= 21; r++) lost += g.letter[c][r] == 'E';
  EXPECT_EQ(lost, 0) << "the edge letter is pushed off";
  Snap warning = LoadSnap(run.path("warning.png"));
  EXPECT_TRUE(TextShown(warning, 450, 320, "Data may be lost.", Rgb::LightGreen));
  EXPECT_TRUE(TextShown(warning, 450, 329, "Proceed (Y/N) ? ", Rgb::LightGreen));
  EXPECT_TRUE(LetterShown(LoadSnap(run.path("moved.png")), 10 + d.dc, 10 + d.dr, 'M'));
}

TEST_P(MoveAll, WarningAnsweredNo) {
  const DirectionCase& d = GetParam();
  HeadlessRun run = RunHeadless(DialogScript(
      TypeInto({{10, 10, 'm'}, {d.edgeC, d.edgeR, 'e'}}) + MenuSide + "key j\nkey " + d.key +
      "\nkey Enter\nkey n\n" + Park + "snap kept.png\n" + SaveAs("out") + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Warnings(run), 1);
  FileGrid g;
  ASSERT_TRUE(ReadSaved(ReadFile(run.path("OUT")), g));
  EXPECT_EQ(g.letter[10][10], 'M');
  EXPECT_EQ(g.letter[d.edgeC][d.edgeR], 'E');
  Snap kept = LoadSnap(run.path("kept.png"));
  EXPECT_TRUE(LetterShown(kept, 10, 10, 'M'));
  EXPECT_EQ(ColoursIn(kept, {450, 320, 639, 339}), Colours({Rgb::Blue}));
}

TEST_P(MoveAll, MarkedDataMovesAloneWithoutWarningForUnmarkedEdge) {
  const DirectionCase& d = GetParam();
  HeadlessRun run = RunHeadless(DialogScript(
      TypeInto({{10, 10, 'm'}, {11, 11, 'u'}, {d.edgeC, d.edgeR, 'e'}}) + OnSquare(10, 10) +
      "key PgDn\n" + MenuSide + "key k\nkey " + d.key + "\n" + Park + "snap moved.png\n" +
      SaveAs("out") + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Warnings(run), 0);
  FileGrid g;
  ASSERT_TRUE(ReadSaved(ReadFile(run.path("OUT")), g));
  EXPECT_EQ(g.letter[10 + d.dc][10 + d.dr], 'M');
  EXPECT_EQ(g.letter[10][10], ' ');
  EXPECT_EQ(g.letter[11][11], 'U');
  EXPECT_EQ(g.letter[d.edgeC][d.edgeR], 'E');
  Snap moved = LoadSnap(run.path("moved.png"));
  EXPECT_TRUE(MarkerShown(moved, 10 + d.dc, 10 + d.dr)) << "the mark travels with the data";
  EXPECT_FALSE(MarkerShown(moved, 10, 10));
}

TEST_P(MoveAll, MarkedDataOnTheEdgeWarns) {
  const DirectionCase& d = GetParam();
  HeadlessRun run = RunHeadless(DialogScript(
      TypeInto({{d.edgeC, d.edgeR, 'e'}}) + "key PgDn\n" + MenuSide + "key k\nkey " + d.key +
      "\nkey y\n" + SaveAs("out") + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Warnings(run), 1);
  FileGrid g;
  ASSERT_TRUE(ReadSaved(ReadFile(run.path("OUT")), g));
  EXPECT_EQ(g.letter[d.edgeC][d.edgeR], 'E') << "a marked square on the edge stays";
}

INSTANTIATE_TEST_SUITE_P(Directions, MoveAll, ::testing::ValuesIn(Directions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoveData, EscChangesNothing) {
  HeadlessRun run = RunHeadless(DialogScript(TypeInto({{1, 1, 'a'}}) + MenuSide +
                                             "key j\nkey q\nkey Esc\n" + Park + "snap esc.png\n" +
                                             SaveAs("out") + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  FileGrid g;
  ASSERT_TRUE(ReadSaved(ReadFile(run.path("OUT")), g));
  EXPECT_EQ(g.letter[1][1], 'A');
  Snap snap = LoadSnap(run.path("esc.png"));
  EXPECT_EQ(ColoursIn(snap, {450, 320, 639, 339}), Colours({Rgb::Blue}));
  EXPECT_TRUE(PointerShown(snap, ArrowPicture, 625, 180)) << "pointer shown again";
}

TEST(MoveData, KeypadDigitMovesLikeItsArrow) {
  HeadlessRun run = RunHeadless(DialogScript(TypeInto({{5, 5, 'k'}}) + MenuSide +
                                             "key j\nkey KP6\n" + SaveAs("out") + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  FileGrid g;
  ASSERT_TRUE(ReadSaved(ReadFile(run.path("OUT")), g));
  EXPECT_EQ(g.letter[6][5], 'K');
}

}  // namespace
