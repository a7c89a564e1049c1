// The cost of painting the diagram: the whole 23 x 21 diagram, one square's flood fill, and
// for scale the plain writing of every pixel of the diagram area once.
#include <benchmark/benchmark.h>

#include "bench_screen.h"
#include "platform/graphics_library.h"
#include "platform/host.h"
#include "platform/pc.h"
#include "puzzle/puzzle_grid.h"
#include "screen/diagram_view.h"

namespace {

// A full-size diagram in progress: every third square filled, letters and clue numbers in
// the others, every fifth square marked.
void SetUpFullDiagram() {
  OpenBenchScreen();
  int n = 0;
  for (int column = 1; column <= MaxAcross; column++)
    for (int row = 1; row <= MaxDown; row++, n++) {
      if (n % 3 == 0) {
        PuzzleGrid.Letters[column][row] = FillCode;
      } else {
        PuzzleGrid.Letters[column][row] = uint8_t('A' + n % 26);
        if (n % 3 == 1) PuzzleGrid.Numbers[column][row] = uint8_t(1 + n % 255);
      }
      if (n % 5 == 0) PuzzleGrid.Marks[column][row] = 1;
    }
  DrawGridLines();
}

void BM_DrawDiagramFull(benchmark::State& state) {
  SetUpFullDiagram();
  for (auto _ : state) {
    DrawDiagram();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * MaxAcross * MaxDown);
}
BENCHMARK(BM_DrawDiagramFull)->Unit(benchmark::kMicrosecond);

// One click's worth: the slash fill and the solid fill of one square, alternately.
void BM_FloodFillSquare(benchmark::State& state) {
  SetUpFullDiagram();
  uint16_t x, y;
  SquareOrigin(12, 11, x, y);
  bool slash = false;
  for (auto _ : state) {
    slash = !slash;
    if (slash)
      setfillstyle(SLASH_FILL, 11);
    else
      setfillstyle(SOLID_FILL, 7);
    floodfill(x, y, 14);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FloodFillSquare)->Unit(benchmark::kMicrosecond);

// The floor: every pixel of the diagram area (0, 0) to (439, 338) written once.
void BM_WriteDiagramAreaPixels(benchmark::State& state) {
  SetUpFullDiagram();
  uint8_t colour = 0;
  for (auto _ : state) {
    colour = uint8_t((colour + 1) & 15);
    for (int y = 0; y <= 338; y++)
      for (int x = 0; x <= 439; x++) Pc.Pages[0][y][x] = colour;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 440 * 339);
}
BENCHMARK(BM_WriteDiagramAreaPixels)->Unit(benchmark::kMicrosecond);

}  // namespace
