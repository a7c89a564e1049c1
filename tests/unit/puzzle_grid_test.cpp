#include <gtest/gtest.h>

#include "puzzle/puzzle_grid.h"

namespace {

struct GridTest : ::testing::Test {
  void SetUp() override {
    PuzzleGrid.Across = 21;
    PuzzleGrid.Down = 21;
    ResetGrid();
  }
  uint8_t& L(int c, int r) { return PuzzleGrid.Letters[c][r]; }
  uint8_t& N(int c, int r) { return PuzzleGrid.Numbers[c][r]; }
  uint8_t& M(int c, int r) { return PuzzleGrid.Marks[c][r]; }
};

TEST_F(GridTest, ResetClearsAllSquaresButKeepsDimensions) {
  PuzzleGrid.Across = 7;
  PuzzleGrid.Down = 9;
  L(23, 21) = 'Q';
  N(23, 21) = 9;
  M(23, 21) = 1;
  ResetGrid();
  EXPECT_EQ(L(23, 21), ' ');
  EXPECT_EQ(N(23, 21), 0);
  EXPECT_EQ(M(23, 21), 0);
  EXPECT_EQ(PuzzleGrid.Across, 7);
  EXPECT_EQ(PuzzleGrid.Down, 9);
}

TEST_F(GridTest, ClearLettersTouchesOnlyAToZ) {
  const uint8_t kept[] = {'7', '?', 0x90 /* É */, 0xE0 /* α */, FillCode};
  for (int i = 0; i < 5; i++) L(1, i + 1) = kept[i];
  L(2, 1) = 'Q';
  ClearLetters();
  for (int i = 0; i < 5; i++) EXPECT_EQ(L(1, i + 1), kept[i]);
  EXPECT_EQ(L(2, 1), ' ');
}

TEST_F(GridTest, ClearFillsKeepsLettersAndNumbers) {
  L(1, 1) = FillCode;
  N(1, 1) = 12;  // possible after a retrieve
  L(2, 1) = 'A';
  M(1, 1) = 1;
  ClearFills();
  EXPECT_EQ(L(1, 1), ' ');
  EXPECT_EQ(N(1, 1), 12);
  EXPECT_EQ(L(2, 1), 'A');
  EXPECT_EQ(M(1, 1), 1);
}

TEST_F(GridTest, ClearsLeaveSquaresOutsideTheDimensions) {
  L(20, 3) = 'A';
  L(3, 20) = FillCode;
  N(20, 20) = 5;
  M(21, 21) = 1;
  PuzzleGrid.Across = 10;
  PuzzleGrid.Down = 10;
  ClearLetters();
  ClearFills();
  ClearNumbers();
  ClearMarks();
  EXPECT_EQ(L(20, 3), 'A');
  EXPECT_EQ(L(3, 20), FillCode);
  EXPECT_EQ(N(20, 20), 5);
  EXPECT_EQ(M(21, 21), 1);
}

TEST_F(GridTest, ToggleFillReplacesLetterAndNumberButNotMark) {
  L(4, 5) = 'C';
  N(4, 5) = 17;
  M(4, 5) = 1;
  EXPECT_TRUE(ToggleFill(4, 5));
  EXPECT_EQ(L(4, 5), FillCode);
  EXPECT_EQ(N(4, 5), 0);
  EXPECT_FALSE(ToggleFill(4, 5));
  EXPECT_EQ(L(4, 5), ' ');
  EXPECT_EQ(N(4, 5), 0);
  EXPECT_EQ(M(4, 5), 1);
}

TEST_F(GridTest, ToggleMarkCountsAnyNonZeroAsMarked) {
  M(2, 2) = 7;
  ToggleMark(2, 2);
  EXPECT_EQ(M(2, 2), 0);
  ToggleMark(2, 2);
  EXPECT_EQ(M(2, 2), 1);
}

TEST(LetterChars, Ranges) {
  struct Case {
    int ch;
    bool ok;
  } cases[] = {{0x20, false}, {0x21, true},  {0x3F, true},  {0x40, false}, {0x41, true},
               {0x5A, true},  {0x5B, false}, {0x61, false}, {0x7F, false}, {0x80, true},
               {0xA9, true},  {0xAA, false}, {0xDF, false}, {0xE0, true},  {0xF7, true},
               {0xF8, false}, {0x00, false}};
  for (const Case& c : cases) EXPECT_EQ(LetterChars(uint8_t(c.ch)), c.ok) << c.ch;
}

}  // namespace
