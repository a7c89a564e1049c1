// What the solving aids add to every pass of the main loop when nothing changes: the
// comparison with the last sheet for undo, and with symmetry help on, the test of every
// implied square on the screen. Also the clue-number check of a full diagram, and an undo.
#include <benchmark/benchmark.h>

#include "bench_screen.h"
#include "core/solver_aids.h"
#include "platform/graphics_library.h"
#include "platform/host.h"
#include "platform/pc.h"
#include "puzzle/clue_check.h"
#include "puzzle/puzzle_grid.h"
#include "puzzle/symmetry.h"
#include "puzzle/undo_history.h"
#include "screen/diagram_view.h"

namespace {

// A 23 x 21 diagram whose left third is filled, so that the right third is implied black
// under a left-right mirror; letters in the middle.
void SetUp(SymmetryKind mode) {
  OpenBenchScreen();
  for (int column = 1; column <= MaxAcross; column++)
    for (int row = 1; row <= MaxDown; row++) {
      if (column <= 7) PuzzleGrid.Letters[column][row] = FillCode;
      else if (column <= 16) PuzzleGrid.Letters[column][row] = uint8_t('A' + (column + row) % 26);
    }
  ResetSolverAids();
  SymmetryMode = mode;
  DrawGridLines();
  DrawDiagram();
}

void BM_AfterPassNoSymmetry(benchmark::State& state) {
  SetUp(NoSymmetry);
  for (auto _ : state) SolverAidsAfterPass();
}
BENCHMARK(BM_AfterPassNoSymmetry);

void BM_AfterPassMirrorWith147ImpliedSquares(benchmark::State& state) {
  SetUp(LeftRightSymmetry);
  for (auto _ : state) SolverAidsAfterPass();
}
BENCHMARK(BM_AfterPassMirrorWith147ImpliedSquares);

void BM_CheckClueNumbersFullDiagram(benchmark::State& state) {
  SetUp(TurnSymmetry);
  ClueCheckRecord result;
  for (auto _ : state) {
    CheckClueNumbers(PuzzleGrid, TurnSymmetry, result);
    benchmark::DoNotOptimize(result.Problems);
  }
}
BENCHMARK(BM_CheckClueNumbersFullDiagram);

// One letter typed and undone: the step noted, the sheet put back (without the redraw).
void BM_NoteAndUndoAStep(benchmark::State& state) {
  SetUp(NoSymmetry);
  for (auto _ : state) {
    PuzzleGrid.Letters[20][20] = 'Q';
    NoteChange(PuzzleGrid);
    UndoChange(PuzzleGrid);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_NoteAndUndoAStep);

}  // namespace
