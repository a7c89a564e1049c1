#include "puzzle/clue_check.h"

#include <cstring>

namespace {

enum Truth { No, Yes, Unknown };

// Whether a word must start in (column, row) in one direction, given the square before it
// and the square after it in that direction: the square before black (or the edge), the
// square itself and the one after open.
Truth StartsWord(SquareState self, SquareState before, SquareState after) {
  if (self == BlackSquare || before == WhiteSquare || after == BlackSquare) return No;
  if (self == UndecidedSquare || before == UndecidedSquare || after == UndecidedSquare)
    return Unknown;
  return Yes;
}

Truth StartsAnyWord(const PuzzleGridRecord& grid, int column, int row) {
  const SquareState self = StateOf(grid, column, row);
  const Truth across = StartsWord(self, StateOf(grid, column - 1, row), StateOf(grid, column + 1, row));
  const Truth down = StartsWord(self, StateOf(grid, column, row - 1), StateOf(grid, column, row + 1));
  if (across == Yes || down == Yes) return Yes;
  if (across == Unknown || down == Unknown) return Unknown;
  return No;
}

bool Numbered(const PuzzleGridRecord& grid, int column, int row) {
  return grid.Numbers[column][row] != 0 && grid.Letters[column][row] != FillCode;
}

}  // namespace

void CheckClueNumbers(const PuzzleGridRecord& grid, SymmetryKind symmetry, ClueCheckRecord& result) {
  std::memset(result.Problem, NoProblem, sizeof result.Problem);
  int highest = 0;   // the greatest number so far in reading order
  int previous = 0;  // the number before, 0 before the first
  int starts = 0;    // squares since the previous number that must start a word
  bool decided = true;
  for (int row = 1; row <= grid.Down; row++)
    for (int column = 1; column <= grid.Across; column++) {
      if (!Numbered(grid, column, row)) {
        const Truth start = StartsAnyWord(grid, column, row);
        if (start == Unknown) decided = false;
        if (start == Yes) {
          starts++;
          result.Problem[column][row] = MissingNumber;
        }
        continue;
      }
      const int number = grid.Numbers[column][row];
      const bool noWordHere = StateOf(grid, column - 1, row) == WhiteSquare &&
                              StateOf(grid, column, row - 1) == WhiteSquare;
      const bool outOfOrder = number <= highest;
      const bool countWrong = !outOfOrder && decided && starts != number - previous - 1;
      if (noWordHere || outOfOrder || countWrong) result.Problem[column][row] = WrongNumber;
      if (number > highest) highest = number;
      previous = number;
      starts = 0;
      decided = true;
    }
  if (symmetry != NoSymmetry)
    for (int column = 1; column <= grid.Across; column++)
      for (int row = 1; row <= grid.Down; row++)
        if (SymmetryConflict(grid, symmetry, column, row)) result.Problem[column][row] = SymmetryClash;
  result.Problems = 0;
  for (int column = 1; column <= grid.Across; column++)
    for (int row = 1; row <= grid.Down; row++) result.Problems += result.Problem[column][row] != NoProblem;
}
