// The benchmarks' screen: a fresh emulated PC in graphics mode, background blue, thin lines,
// no host, and an empty puzzle of the largest size.
#pragma once
#include "platform/graphics_library.h"
#include "platform/host.h"
#include "platform/pc.h"
#include "puzzle/puzzle_grid.h"

inline void OpenBenchScreen() {
  TheHost = nullptr;
  ResetPc();
  int driver = EGA, mode = EGAHI;
  initgraph(&driver, &mode, "");
  setbkcolor(1);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  PuzzleGrid.Across = MaxAcross;
  PuzzleGrid.Down = MaxDown;
  ResetGrid();
}
