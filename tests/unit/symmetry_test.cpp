/*
 * Checks the symmetry functions on grid records built in each test, without a screen. A square's
 * mirror is found from the record's own Across and Down; from it follow whether an undecided
 * square is implied black and whether a fill conflicts with what stands opposite. The last test
 * uses the single-square answer as the reference for the function that treats the whole diagram at
 * once, on random grids.
 */
#include "puzzle/symmetry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

TEST(Symmetry, ModesCycleAndHaveNames) {
  const SymmetryKind order[] = {NoSymmetry, TurnSymmetry, LeftRightSymmetry, UpDownSymmetry};
  const char* names[] = {"none", "180-degree turn", "left-right mirror", "up-down mirror"};
  for (int i = 0; i < 4; i++) {
    // The modulo closes the cycle: after the last kind, index 3, comes index 0 again.
    EXPECT_EQ(NextSymmetry(order[i]), order[(i + 1) % 4]);
    EXPECT_STREQ(SymmetryName(order[i]), names[i]);
  }
}

struct MirrorCase {
  SymmetryKind kind;
  int column, row, mirrorColumn, mirrorRow;
};

// With 7 across and 5 down a turn takes (c, r) to (8 - c, 6 - r), so (2, 4) goes to (6, 2) and the
// centre (4, 3) to itself. The mirrors change one coordinate and keep the other.
TEST(Symmetry, MirrorsWithinTheCurrentDimensions) {
  PuzzleGridRecord g{};
  g.Across = 7;
  g.Down = 5;
  const MirrorCase cases[] = {
      {TurnSymmetry, 1, 1, 7, 5},      {TurnSymmetry, 2, 4, 6, 2},      {TurnSymmetry, 4, 3, 4, 3},
      {LeftRightSymmetry, 1, 1, 7, 1}, {LeftRightSymmetry, 3, 5, 5, 5}, {UpDownSymmetry, 1, 1, 1, 5},
      {UpDownSymmetry, 6, 2, 6, 4},
  };
  for (const MirrorCase& c : cases) {
    int mc = 0, mr = 0;
    ASSERT_TRUE(MirrorSquare(g, c.kind, c.column, c.row, mc, mr));
    EXPECT_EQ(mc, c.mirrorColumn) << SymmetryName(c.kind) << " " << c.column << "," << c.row;
    EXPECT_EQ(mr, c.mirrorRow) << SymmetryName(c.kind) << " " << c.column << "," << c.row;
  }
  int mc, mr;
  EXPECT_FALSE(MirrorSquare(g, NoSymmetry, 1, 1, mc, mr));
}

TEST(Symmetry, OnlyUndecidedSquaresOppositeAFillAreImplied) {
  PuzzleGridRecord g{};
  g.Across = g.Down = 5;
  for (int c = 1; c <= 5; c++)
    for (int r = 1; r <= 5; r++) g.Letters[c][r] = ' ';
  // One fill in the corner has a different opposite under each mode: (5, 5) by the turn, (5, 1)
  // left-right, (1, 5) up-down.
  g.Letters[1][1] = FillCode;
  EXPECT_TRUE(ImpliedBlack(g, TurnSymmetry, 5, 5));
  EXPECT_TRUE(ImpliedBlack(g, LeftRightSymmetry, 5, 1));
  EXPECT_TRUE(ImpliedBlack(g, UpDownSymmetry, 1, 5));
  EXPECT_FALSE(ImpliedBlack(g, NoSymmetry, 5, 5));
  EXPECT_FALSE(ImpliedBlack(g, TurnSymmetry, 1, 1)) << "a filled square is no implied one";
  g.Numbers[5][5] = 3;
  EXPECT_FALSE(ImpliedBlack(g, TurnSymmetry, 5, 5)) << "a number makes it open";
  g.Numbers[5][5] = 0;
  g.Letters[5][5] = 'E';
  EXPECT_FALSE(ImpliedBlack(g, TurnSymmetry, 5, 5));
  // A conflict is reported at the fill, not at the lettered square opposite. Left-right the fill
  // faces the blank (5, 1), which is implied black instead, so there is none.
  EXPECT_TRUE(SymmetryConflict(g, TurnSymmetry, 1, 1));
  EXPECT_FALSE(SymmetryConflict(g, TurnSymmetry, 5, 5));
  EXPECT_FALSE(SymmetryConflict(g, LeftRightSymmetry, 1, 1));
  // The centre square of a turn is its own mirror: never implied, never in conflict.
  g.Letters[3][3] = FillCode;
  EXPECT_FALSE(SymmetryConflict(g, TurnSymmetry, 3, 3));
}

TEST(Symmetry, SquaresOutsideTheDimensionsAreNeitherImpliedNorMirrors) {
  PuzzleGridRecord g{};
  g.Across = g.Down = 5;
  for (int c = 1; c <= MaxAcross; c++)
    for (int r = 1; r <= MaxDown; r++) g.Letters[c][r] = ' ';
  g.Letters[7][1] = FillCode;  // left outside after a resize
  for (int c = 1; c <= MaxAcross; c++)
    for (int r = 1; r <= MaxDown; r++) EXPECT_FALSE(ImpliedBlack(g, LeftRightSymmetry, c, r)) << c << "," << r;
  EXPECT_EQ(StateOf(g, 7, 1), BlackSquare) << "beyond the edge counts as black";
  EXPECT_EQ(StateOf(g, 2, 2), UndecidedSquare);
}

TEST(Symmetry, TheWholeDiagramAtOnceAgreesWithEachSquare) {
  // The fixed seed gives the same grids on every run, so a failure can be repeated.
  std::mt19937 rng(3);
  const uint8_t letters[] = {' ', ' ', FillCode, 'A', 0};
  for (int round = 0; round < 200; round++) {
    PuzzleGridRecord g{};
    // Ranges from 5 up to and including MaxAcross; the next line does the same for Down. Row and
    // column 0 and the squares beyond the edge get random contents too, which must not affect the
    // result.
    g.Across = uint8_t(5 + rng() % (MaxAcross - 4));
    g.Down = uint8_t(5 + rng() % (MaxDown - 4));
    for (int c = 0; c <= MaxAcross; c++)
      for (int r = 0; r <= MaxDown; r++) {
        g.Letters[c][r] = letters[rng() % 5];
        g.Numbers[c][r] = uint8_t(rng() % 4 == 0 ? 1 + rng() % 30 : 0);
      }
    const SymmetryKind kind = SymmetryKind(round % 4);
    bool implied[MaxAcross + 1][MaxDown + 1];
    // Starting from true shows both faults: an inside entry that was not written stays true where
    // false is expected, and an outside entry that was written may no longer be true.
    std::memset(implied, 1, sizeof implied);
    int expected = 0;
    const int count = ImpliedBlackSquares(g, kind, implied);
    for (int c = 0; c <= MaxAcross; c++)
      for (int r = 0; r <= MaxDown; r++) {
        const bool inside = c >= 1 && c <= g.Across && r >= 1 && r <= g.Down;
        const bool one = ImpliedBlack(g, kind, c, r);
        expected += one;
        // Outside the dimensions the entries are left as they were.
        EXPECT_EQ(implied[c][r], inside ? one : true) << SymmetryName(kind) << " " << c << "," << r;
      }
    EXPECT_EQ(count, expected);
  }
}

}  // namespace
