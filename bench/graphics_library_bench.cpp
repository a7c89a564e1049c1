// Speed of the raster operations that a full diagram redraw leans on: one solid flood fill
// per square of a 23 x 21 diagram, and the slash fill of filled squares.
#include <benchmark/benchmark.h>

#include "platform/graphics_library.h"
#include "platform/pc.h"

namespace {

void DrawGrid() {
  ResetPc();
  int driver = EGA, mode = EGAHI;
  initgraph(&driver, &mode, "");
  setcolor(14);
  for (int i = 0; i <= 23; i++) line(i * 19 + 1, 1, i * 19 + 1, 21 * 16 + 1);
  for (int j = 0; j <= 21; j++) line(1, j * 16 + 1, 23 * 19 + 1, j * 16 + 1);
}

void FloodEverySquare(benchmark::State& state) {
  DrawGrid();
  for (auto _ : state) {
    for (int col = 1; col <= 23; col++)
      for (int row = 1; row <= 21; row++) {
        setfillstyle(SOLID_FILL, 7);
        floodfill(col * 19 - 16, row * 16 - 13, 14);
        if ((col + row) % 3 == 0) {
          setfillstyle(SLASH_FILL, 11);
          floodfill(col * 19 - 16, row * 16 - 13, 14);
        }
      }
    benchmark::DoNotOptimize(Pc.Pages[0][100][100]);
  }
}
BENCHMARK(FloodEverySquare)->Unit(benchmark::kMillisecond);

void BarFullScreen(benchmark::State& state) {
  DrawGrid();
  setfillstyle(SLASH_FILL, 11);
  for (auto _ : state) {
    bar(0, 0, 639, 349);
    benchmark::DoNotOptimize(Pc.Pages[0][100][100]);
  }
}
BENCHMARK(BarFullScreen)->Unit(benchmark::kMicrosecond);

void SmallFontNumbers(benchmark::State& state) {
  DrawGrid();
  settextstyle(SMALL_FONT, HORIZ_DIR, 2);
  for (auto _ : state)
    for (int col = 1; col <= 23; col++)
      for (int row = 1; row <= 21; row++) outtextxy(col * 19 - 16, row * 16 - 15, "255");
}
BENCHMARK(SmallFontNumbers)->Unit(benchmark::kMillisecond);

}  // namespace
