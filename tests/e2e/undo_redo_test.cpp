// Undo and redo as a user does them: Ctrl+Z and Ctrl+Y after each kind of change. What
// comes back is read from saved files (letters, fills, numbers, dimensions) and from snaps
// (the diagram as drawn, marks included).
#include "dialogs_script.h"
#include "screen_text.h"

namespace {

bool SameDiagram(const Snap& a, const Snap& b) {
  for (int y = 0; y <= 338; y++)
    for (int x = 0; x <= 439; x++)
      if (a.at(x, y) != b.at(x, y)) return false;
  return true;
}

// Letters at (2, 2) and (20, 20), a fill at (4, 4), a number at (6, 6), a mark at (8, 8).
const std::string Sheet = TypeInto({{2, 2, 'a'}, {20, 20, 'z'}, {5, 6, 'q'}}) + OnSquare(4, 4) +
                          "key PgUp\n" + OnSquare(6, 6) + "key Home\ntype 7\nkey Enter\n" +
                          OnSquare(8, 8) + "key PgDn\n";

const std::vector<std::pair<std::string, std::string>> Files = {
    {"SMALL", PuzzleText(7, 5, {{1, 1, 'X', 3}, {7, 5, 64, 0}})},
    {"SAME", PuzzleText(21, 21, {{3, 3, 'R', 9}})},
};

struct StepCase {
  const char* name;
  std::string step;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

const StepCase Steps[] = {
    {"FillASquare", OnSquare(10, 10) + "click left\n"},
    {"ClearAFill", OnSquare(4, 4) + "click left\n"},
    {"TypeALetter", OnSquare(2, 2) + "key b\n"},
    {"EnterANumber", OnSquare(2, 2) + "click right\ntype 12\nkey Enter\n"},
    {"RemoveANumber", OnSquare(6, 6) + "click right\nkey Enter\n"},
    {"SetAMark", OnSquare(2, 2) + "click middle\n"},
    {"ClearAMark", OnSquare(8, 8) + "key PgDn\n"},
    {"ClearDiagram", MenuSide + "key c\nkey y\n"},
    {"ClearLetters", MenuSide + "key d\n"},
    {"ClearFills", MenuSide + "key e\n"},
    {"ClearMarks", MenuSide + "key f\n"},
    {"ClearNumbers", MenuSide + "key l\n"},
    {"MoveAllData", MenuSide + "key j\nkey Right\n"},
    {"MoveMarkedData", MenuSide + "key k\nkey Down\n"},
    {"ResizeLeavingSquaresOutside", MenuSide + "key b\n" + OnSquare(12, 12) + "click left\n"},
    {"RetrieveOtherDimensions", RetrieveFrom("small")},
    {"RetrieveSameDimensions", RetrieveFrom("same")},
};

class UndoStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(UndoStep, UndoBringsBackTheSheetAndRedoReplaysIt) {
  const std::string shot = Park + "wait 50\n";
  HeadlessRun run = RunHeadless(
      DialogScript(Sheet + shot + "snap before.png\n" + SaveAs("before") + GetParam().step + shot +
                   "snap after.png\n" + SaveAs("after") + "key Ctrl+z\n" + shot + "snap undone.png\n" +
                   SaveAs("undone") + "key Ctrl+y\n" + shot + "snap redone.png\n" + SaveAs("redone") +
                   QuitYes),
      {}, Files);
  ASSERT_EQ(run.status, 0) << run.err;
  const Snap before = LoadSnap(run.path("before.png")), after = LoadSnap(run.path("after.png"));
  EXPECT_FALSE(SameDiagram(before, after)) << "the step changes the diagram";
  EXPECT_TRUE(SameDiagram(before, LoadSnap(run.path("undone.png"))));
  EXPECT_TRUE(SameDiagram(after, LoadSnap(run.path("redone.png"))));
  EXPECT_EQ(ReadFile(run.path("UNDONE")), ReadFile(run.path("BEFORE")));
  EXPECT_EQ(ReadFile(run.path("REDONE")), ReadFile(run.path("AFTER")));
  EXPECT_EQ(RefusalCount(run), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, UndoStep, ::testing::ValuesIn(Steps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Undo, SquaresOutsideTheDimensionsComeBackWithTheSize) {
  // Z at (20, 20) falls outside a 12 x 12 diagram; undoing the resize shows it again.
  HeadlessRun run = RunHeadless(DialogScript(Sheet + MenuSide + "key b\n" + OnSquare(12, 12) +
                                             "click left\n" + Park + "snap small.png\n" +
                                             "key Ctrl+z\n" + Park + "snap back.png\n" + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  const Snap small = LoadSnap(run.path("small.png")), back = LoadSnap(run.path("back.png"));
  EXPECT_EQ(ColoursIn(small, Interior(20, 20)), Colours({Rgb::Blue}));
  EXPECT_TRUE(LetterShown(back, 20, 20, 'Z'));
  EXPECT_TRUE(MarkerShown(back, 8, 8));
  EXPECT_EQ(ColoursIn(back, {Interior(21, 1).x2 + 2, 0, 439, 338}), Colours({Rgb::Blue}))
      << "right of the 21 x 21 grid nothing is left of the 23 x 21 one";
}

TEST(Undo, AnUndoneRetrieveLeavesTheFileAlone) {
  HeadlessRun run = RunHeadless(DialogScript(Sheet + RetrieveFrom("small") + "key Ctrl+z\n" +
                                             SaveAs("small") + RetrieveFrom("small") + "key Ctrl+z\n" +
                                             SaveAs("kept") + QuitYes),
                                {}, {{"SMALL", PuzzleText(7, 5, {{1, 1, 'X', 3}})}});
  ASSERT_EQ(run.status, 0) << run.err;
  // Saving the sheet as it was over the file is the user's doing; the undo wrote nothing.
  FileGrid g;
  ASSERT_TRUE(ReadSaved(ReadFile(run.path("KEPT")), g));
  EXPECT_EQ(g.across, 21);
  EXPECT_EQ(g.letter[2][2], 'A');
}

TEST(Undo, ANewChangeAfterAnUndoDropsTheRedo) {
  HeadlessRun run = RunHeadless(DialogScript(TypeInto({{2, 2, 'a'}, {3, 3, 'b'}}) + "key Ctrl+z\n" +
                                             TypeInto({{4, 4, 'c'}}) + "key Ctrl+y\n" + SaveAs("out") +
                                             QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(RefusalCount(run), 1) << "nothing to redo";
  FileGrid g;
  ASSERT_TRUE(ReadSaved(ReadFile(run.path("OUT")), g));
  EXPECT_EQ(g.letter[2][2], 'A');
  EXPECT_EQ(g.letter[3][3], ' ');
  EXPECT_EQ(g.letter[4][4], 'C');
}

TEST(Undo, NothingToUndoOrRedoIsCue1AndChangesNothing) {
  HeadlessRun run = RunHeadless(DialogScript(Park + "snap start.png\nkey Ctrl+z\n" + OnSquare(3, 3) +
                                             "key Ctrl+z\nkey Ctrl+y\n" + Park + "snap after.png\n" +
                                             QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Tones(run), Cues({1, 1, 1, 0})) << "three refusals, then the Exit question";
  EXPECT_TRUE(SameDiagram(LoadSnap(run.path("start.png")), LoadSnap(run.path("after.png"))));
}

TEST(Undo, RestartEmptiesTheHistory) {
  HeadlessRun run = RunHeadless(DialogScript(TypeInto({{2, 2, 'a'}}) + MenuSide +
                                             "key h\nkey y\nkey n\n" + "key Ctrl+z\n" + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Tones(run), Cues({0, 1, 0})) << "the restart question, the refused undo, the Exit question";
}

TEST(Undo, KeepsAThousandSteps) {
  // A 5 x 5 diagram, so that a thousand redraws stay quick; the retrieve is the first step.
  std::string script = RetrieveFrom("five") + OnSquare(1, 1);
  for (int i = 0; i < 1001; i++) script += "key PgUp\n";  // fill, clear, fill, ...
  script += Park;
  for (int i = 0; i < 1000; i++) script += "key Ctrl+z\n";
  script += SaveAs("oldest") + "key Ctrl+z\n" + QuitYes;
  HeadlessRun run = RunHeadless(DialogScript(script), {"--pace", "2"},
                                {{"FIVE", PuzzleText(5, 5, {{5, 5, 'E', 0}})}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(RefusalCount(run), 1) << "the 1001st undo finds nothing";
  // 1002 steps were made; the oldest kept one is the sheet after the retrieve and one fill.
  FileGrid g;
  ASSERT_TRUE(ReadSaved(ReadFile(run.path("OLDEST")), g));
  EXPECT_EQ(g.across, 5);
  EXPECT_EQ(g.letter[1][1], '@');
  EXPECT_EQ(g.letter[5][5], 'E');
}

}  // namespace
