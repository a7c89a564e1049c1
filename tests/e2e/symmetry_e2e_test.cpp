// Symmetry help (F3): the implied black squares of each mode on a small grid, kept right
// through shifts, resizes and retrieves, never stored.
#include "dialogs_script.h"
#include "screen_text.h"

namespace {

using Square = std::pair<int, int>;

// The implied-black pattern: light green with cyan hatching, nothing else.
bool Implied(const Snap& s, int c, int r) {
  return ColoursIn(s, Interior(c, r)) == Colours({Rgb::LightGreen, Rgb::Cyan});
}

// Fills at (1, 1), (2, 1) and (3, 2) of a 7 x 5 diagram, a letter at (7, 1).
const std::string Small = PuzzleText(7, 5, {{1, 1, 64, 0}, {2, 1, 64, 0}, {3, 2, 64, 0}, {7, 1, 'K', 0}});
const std::vector<std::pair<std::string, std::string>> Files = {
    {"SMALL", Small}, {"OTHER", PuzzleText(6, 6, {{6, 6, 64, 0}})}};

// Every square of the diagram shows what it should: filled, implied, or something open.
void ExpectDiagram(const Snap& s, int across, int down, const std::set<Square>& filled,
                   const std::set<Square>& implied) {
  for (int c = 1; c <= across; c++)
    for (int r = 1; r <= down; r++) {
      if (filled.count({c, r}))
        EXPECT_TRUE(Filled(s, c, r)) << "filled " << c << "," << r;
      else if (implied.count({c, r}))
        EXPECT_TRUE(Implied(s, c, r)) << "implied " << c << "," << r;
      else
        EXPECT_FALSE(ColoursIn(s, Interior(c, r)).count(Rgb::LightGreen)) << "open " << c << "," << r;
    }
}

const std::string NextMode = "key F3\nwait 50\nsnap report.png\nkey Space\n";

struct ModeCase {
  const char* name;
  int presses;
  const char* text;
  std::set<Square> implied;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class Mode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(Mode, ImpliedSquaresAndTheReport) {
  const ModeCase& m = GetParam();
  std::string keys;
  for (int i = 0; i < m.presses; i++) keys += NextMode;
  HeadlessRun run = RunHeadless(DialogScript(RetrieveFrom("small") + keys + Park + "snap s.png\n" +
                                             SaveAs("out") + QuitYes),
                                {}, Files);
  ASSERT_EQ(run.status, 0) << run.err;
  const Snap report = LoadSnap(run.path("report.png"));
  EXPECT_TRUE(TextShown(report, 450, 255, "Symmetry:", Rgb::BrightRed));
  EXPECT_TRUE(MessageShown(report, m.text));
  EXPECT_TRUE(PressAnyKeyShown(report));
  ExpectDiagram(LoadSnap(run.path("s.png")), 7, 5, {{1, 1}, {2, 1}, {3, 2}}, m.implied);
  EXPECT_EQ(ReadFile(run.path("OUT")), Small) << "implied squares are not stored";
  EXPECT_EQ(Tones(run), Cues({0}));
}

const ModeCase Modes[] = {
    {"Turn", 1, "180-degree turn.", {{7, 5}, {6, 5}, {5, 4}}},
    {"LeftRight", 2, "left-right mirror.", {{6, 1}, {5, 2}}},  // (7, 1) holds a letter
    {"UpDown", 3, "up-down mirror.", {{1, 5}, {2, 5}, {3, 4}}},
    {"BackToNone", 4, "none.", {}},
};
INSTANTIATE_TEST_SUITE_P(EachMode, Mode, ::testing::ValuesIn(Modes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Symmetry, FollowsAShiftAResizeAndARetrieve) {
  HeadlessRun run = RunHeadless(
      DialogScript(RetrieveFrom("small") + NextMode + MenuSide + "key j\nkey Right\nkey y\n" + Park +
                   "snap shifted.png\n" + MenuSide + "key b\n" + OnSquare(5, 5) + "click left\n" + Park +
                   "snap resized.png\n" + RetrieveFrom("other") + Park + "snap other.png\n" + QuitYes),
      {}, Files);
  ASSERT_EQ(run.status, 0) << run.err;
  // Moved right: fills at (2, 1), (3, 1), (4, 2) of 7 x 5; (7, 1)'s letter was pushed off.
  ExpectDiagram(LoadSnap(run.path("shifted.png")), 7, 5, {{2, 1}, {3, 1}, {4, 2}}, {{6, 5}, {5, 5}, {4, 4}});
  // 5 x 5: the mirrors are taken within the new dimensions.
  const Snap resized = LoadSnap(run.path("resized.png"));
  ExpectDiagram(resized, 5, 5, {{2, 1}, {3, 1}, {4, 2}}, {{4, 5}, {3, 5}, {2, 4}});
  EXPECT_EQ(ColoursIn(resized, Interior(6, 5)), Colours({Rgb::Blue})) << "outside the diagram";
  ExpectDiagram(LoadSnap(run.path("other.png")), 6, 6, {{6, 6}}, {{1, 1}});
}

TEST(Symmetry, AnImpliedSquareBecomesRealOnlyWhenFilled) {
  HeadlessRun run = RunHeadless(
      DialogScript(RetrieveFrom("small") + NextMode + OnSquare(7, 5) + "click left\n" + OnSquare(1, 1) +
                   "click left\n" + Park + "snap filled.png\n" + SaveAs("out") + OnSquare(6, 5) +
                   "key Space\nkey PgDn\nkey Home\nkey Enter\n" + OnSquare(5, 4) + "key x\n" + Park +
                   "snap touched.png\n" + QuitYes),
      {}, Files);
  ASSERT_EQ(run.status, 0) << run.err;
  // (7, 5) filled for real; (1, 1) cleared, so its mirror (7, 5) is no longer implied by it,
  // and (1, 1) is implied by (7, 5) in turn.
  ExpectDiagram(LoadSnap(run.path("filled.png")), 7, 5, {{7, 5}, {2, 1}, {3, 2}}, {{1, 1}, {6, 5}, {5, 4}});
  FileGrid g;
  ASSERT_TRUE(ReadSaved(ReadFile(run.path("OUT")), g));
  EXPECT_EQ(g.letter[7][5], '@');
  EXPECT_EQ(g.letter[6][5], ' ');
  // A blank typed, a mark, an empty number entry on (6, 5): still implied, with its marker.
  // A letter on (5, 4): open, no longer implied.
  const Snap touched = LoadSnap(run.path("touched.png"));
  EXPECT_TRUE(MarkerShown(touched, 6, 5));
  EXPECT_EQ(ColoursIn(touched, Interior(6, 5)), Colours({Rgb::LightGreen, Rgb::Cyan, Rgb::LightRed}));
  EXPECT_TRUE(LetterShown(touched, 5, 4, 'X'));
  EXPECT_FALSE(ColoursIn(touched, Interior(5, 4)).count(Rgb::LightGreen));
}

TEST(Symmetry, RestartTurnsItOff) {
  HeadlessRun run = RunHeadless(DialogScript(NextMode + MenuSide + "key h\nkey y\nkey n\n" +
                                             OnSquare(1, 1) + "click left\n" + Park + "snap s.png\n" + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  ExpectDiagram(LoadSnap(run.path("s.png")), 21, 21, {{1, 1}}, {});
}

}  // namespace
