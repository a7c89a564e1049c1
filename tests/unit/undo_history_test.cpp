#include "puzzle/undo_history.h"

#include <gtest/gtest.h>

namespace {

struct History : ::testing::Test {
  PuzzleGridRecord grid{};
  void SetUp() override {
    grid.Across = 21;
    grid.Down = 21;
    ClearHistory(grid);
  }
  // One change as the main loop sees it: the grid changes, the pass ends.
  void Change(int column, int row, uint8_t letter) {
    grid.Letters[column][row] = letter;
    EXPECT_TRUE(NoteChange(grid));
  }
};

TEST_F(History, NothingChangedIsNoStep) {
  EXPECT_FALSE(NoteChange(grid));
  EXPECT_FALSE(UndoChange(grid));
  EXPECT_FALSE(RedoChange(grid));
}

TEST_F(History, UndoAndRedoWalkTheSteps) {
  Change(1, 1, 'A');
  Change(2, 1, 'B');
  ASSERT_TRUE(UndoChange(grid));
  EXPECT_EQ(grid.Letters[2][1], 0);
  EXPECT_EQ(grid.Letters[1][1], 'A');
  ASSERT_TRUE(UndoChange(grid));
  EXPECT_EQ(grid.Letters[1][1], 0);
  EXPECT_FALSE(UndoChange(grid));
  ASSERT_TRUE(RedoChange(grid));
  ASSERT_TRUE(RedoChange(grid));
  EXPECT_EQ(grid.Letters[2][1], 'B');
  EXPECT_FALSE(RedoChange(grid));
  EXPECT_FALSE(NoteChange(grid)) << "an undo or redo is no new step";
}

TEST_F(History, TheWholeSheetComesBack) {
  const PuzzleGridRecord before = grid;
  grid.Across = 9;  // a resize that leaves squares outside
  grid.Letters[20][20] = 'Q';
  grid.Marks[3][3] = 1;
  grid.Numbers[23][21] = 7;
  ASSERT_TRUE(NoteChange(grid));
  const PuzzleGridRecord after = grid;
  ASSERT_TRUE(UndoChange(grid));
  EXPECT_TRUE(SameSheet(grid, before));
  ASSERT_TRUE(RedoChange(grid));
  EXPECT_TRUE(SameSheet(grid, after));
}

TEST_F(History, ANewChangeDropsTheRedoSteps) {
  Change(1, 1, 'A');
  Change(1, 1, 'B');
  ASSERT_TRUE(UndoChange(grid));
  Change(5, 5, 'C');
  EXPECT_FALSE(RedoChange(grid));
  ASSERT_TRUE(UndoChange(grid));
  EXPECT_EQ(grid.Letters[1][1], 'A');
  EXPECT_EQ(grid.Letters[5][5], 0);
}

TEST_F(History, KeepsTheLastThousandSteps) {
  static_assert(UndoLimit >= 500);
  for (int i = 1; i <= UndoLimit + 5; i++) Change(1 + i % 23, 1 + i / 23 % 21, uint8_t('A' + i % 26));
  int undone = 0;
  while (UndoChange(grid)) undone++;
  EXPECT_EQ(undone, UndoLimit);
  // The oldest steps are forgotten: the sheet is the one after the fifth change.
  PuzzleGridRecord fifth{};
  fifth.Across = fifth.Down = 21;
  for (int i = 1; i <= 5; i++) fifth.Letters[1 + i % 23][1 + i / 23 % 21] = uint8_t('A' + i % 26);
  EXPECT_TRUE(SameSheet(grid, fifth));
  int redone = 0;
  while (RedoChange(grid)) redone++;
  EXPECT_EQ(redone, UndoLimit);
}

TEST_F(History, ClearForgetsEverything) {
  Change(1, 1, 'A');
  ASSERT_TRUE(UndoChange(grid));
  Change(1, 1, 'B');
  ClearHistory(grid);
  EXPECT_FALSE(UndoChange(grid));
  EXPECT_FALSE(RedoChange(grid));
  EXPECT_EQ(grid.Letters[1][1], 'B');
}

}  // namespace
