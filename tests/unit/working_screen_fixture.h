// In-process set-up for the screen units: a fresh emulated PC in graphics mode, background
// blue, thin lines, an empty puzzle of the given size, no host.
#pragma once
#include <gtest/gtest.h>

#include "platform/graphics_library.h"
#include "platform/host.h"
#include "platform/pc.h"
#include "puzzle/puzzle_grid.h"

inline void OpenTestScreen(int across = 21, int down = 21) {
  TheHost = nullptr;
  ResetPc();
  int driver = EGA, mode = EGAHI;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), grOk);
  setbkcolor(1);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  PuzzleGrid.Across = uint8_t(across);
  PuzzleGrid.Down = uint8_t(down);
  ResetGrid();
}

inline int Px(int x, int y) { return Pc.Pages[0][y][x]; }

// Fills a rectangle of page 0 with one colour, to see what a later operation leaves alone.
inline void PaintPage(int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) Pc.Pages[0][y][x] = uint8_t(colour);
}

// The colours found in a rectangle of page 0, as a bit set (bit c for colour c).
inline unsigned ColoursIn(int x1, int y1, int x2, int y2) {
  unsigned set = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) set |= 1u << Pc.Pages[0][y][x];
  return set;
}
constexpr unsigned Bit(int colour) { return 1u << colour; }
