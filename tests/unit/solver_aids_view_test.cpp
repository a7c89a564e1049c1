// The solving aids on the diagram: the implied-black pattern and the check's flags.
#include "puzzle/symmetry.h"
#include "screen/diagram_view.h"
#include "working_screen_fixture.h"

namespace {

struct AidsView : ::testing::Test {
  void SetUp() override {
    OpenTestScreen(5, 5);
    DrawGridLines();
    PuzzleGrid.Letters[1][1] = FillCode;
    SymmetryMode = TurnSymmetry;
  }
  void TearDown() override { SymmetryMode = NoSymmetry; }
  // The interior of square (5, 5): x 78..95, y 66..80; its origin (79, 67).
  static unsigned Square55() { return ColoursIn(78, 66, 95, 80); }
};

TEST_F(AidsView, ImpliedSquaresHaveAPatternInColoursOfTheirOwn) {
  DrawDiagram();
  EXPECT_EQ(Square55(), Bit(10) | Bit(3)) << "light green and cyan, no other colour";
  // Neither colour is one the diagram uses otherwise, and it is not the fill's pattern.
  EXPECT_EQ(ColoursIn(2, 2, 19, 16), Bit(0) | Bit(11)) << "the real fill: slashes on the background";
  int hatch = 0;
  for (int y = 66; y <= 80; y++)
    for (int x = 78; x <= 95; x++) hatch += Px(x, y) == 3;
  EXPECT_GT(hatch, 40);
  EXPECT_LT(hatch, 18 * 15 / 2) << "mostly the light ground: lighter than a fill";
  SymmetryMode = NoSymmetry;
  DrawDiagram();
  EXPECT_EQ(Square55(), Bit(7)) << "without a mode the square is open as always";
}

TEST_F(AidsView, AMarkShowsOnAnImpliedSquare) {
  PuzzleGrid.Marks[5][5] = 1;
  PaintSquare(5, 5);
  EXPECT_EQ(ColoursIn(79 + 14, 67, 79 + 16, 69), Bit(12));
  EXPECT_EQ(Square55(), Bit(10) | Bit(3) | Bit(12));
}

TEST_F(AidsView, RefreshRepaintsWhatWasPaintedOverAndWhatChanged) {
  DrawDiagram();
  // Something paints the letter cell of the implied square (a blank typed into it).
  setcolor(7);
  outtextxy(79 + 4, 67 + 6, "\xDB");
  ASSERT_TRUE(Square55() & Bit(7));
  RefreshImpliedSquares();
  EXPECT_EQ(Square55(), Bit(10) | Bit(3));
  // The fill that implied it goes: the square is open again.
  PuzzleGrid.Letters[1][1] = ' ';
  RefreshImpliedSquares();
  EXPECT_EQ(Square55(), Bit(7));
}

TEST_F(AidsView, FlagsInRedUntilTheSquareIsPaintedAgain) {
  PuzzleGrid.Numbers[3][2] = 12;
  PuzzleGrid.Letters[4][2] = 'A';
  DrawDiagram();
  DrawClueFlag(3, 2, true);
  DrawClueFlag(4, 2, false);
  const unsigned number = ColoursIn(40, 18, 57, 24);
  EXPECT_TRUE(number & Bit(15));
  EXPECT_FALSE(number & Bit(11)) << "the whole number is red";
  EXPECT_EQ(ColoursIn(60, 19, 63, 22), Bit(15)) << "the number corner of (4, 2)";
  ClearClueFlags();
  EXPECT_FALSE(ColoursIn(40, 18, 76, 32) & Bit(15));
  EXPECT_TRUE(ColoursIn(40, 18, 57, 24) & Bit(11));
}

}  // namespace
