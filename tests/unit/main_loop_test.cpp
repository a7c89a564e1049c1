#include "core/main_loop.h"

#include "screen/diagram_view.h"
#include "working_screen_fixture.h"

namespace {

struct InDiagramCase {
  int across, down;
  uint16_t x, y;
  bool inside;
};

TEST(InDiagram, ExcludesTheOuterGridLines) {
  const InDiagramCase cases[] = {
      {21, 21, 2, 2, true},     {21, 21, 1, 100, false},  {21, 21, 100, 1, false},
      {21, 21, 398, 335, true}, {21, 21, 399, 100, false}, {21, 21, 100, 336, false},
      {5, 5, 94, 79, true},     {5, 5, 95, 40, false},     {5, 5, 40, 80, false},
      {23, 21, 436, 335, true}, {23, 21, 437, 335, false}, {23, 21, 0, 0, false},
      {23, 21, 65535, 10, false},
  };
  for (const auto& c : cases) {
    PuzzleGrid.Across = uint8_t(c.across);
    PuzzleGrid.Down = uint8_t(c.down);
    EXPECT_EQ(InDiagram(c.x, c.y), c.inside) << c.across << "x" << c.down << " at " << c.x << "," << c.y;
  }
}

// Wherever the loop takes the pointer for the diagram, the square under it is in use.
TEST(InDiagram, KeepsSquareAtInsideTheDiagram) {
  for (int across : {5, 13, 23})
    for (int down : {5, 21}) {
      PuzzleGrid.Across = uint8_t(across);
      PuzzleGrid.Down = uint8_t(down);
      for (uint16_t y = 0; y < 350; y++)
        for (uint16_t x = 0; x < 450; x++) {
          if (!InDiagram(x, y)) continue;
          int column, row;
          SquareAt(x, y, column, row);
          ASSERT_TRUE(column >= 1 && column <= across && row >= 1 && row <= down)
              << across << "x" << down << " at " << x << "," << y;
        }
    }
}

}  // namespace
