#include "puzzle/symmetry.h"

SymmetryKind SymmetryMode = NoSymmetry;

namespace {

bool Inside(const PuzzleGridRecord& grid, int column, int row) {
  return column >= 1 && column <= grid.Across && row >= 1 && row <= grid.Down;
}

}  // namespace

SquareState StateOf(const PuzzleGridRecord& grid, int column, int row) {
  if (!Inside(grid, column, row)) return BlackSquare;
  const uint8_t letter = grid.Letters[column][row];
  if (letter == FillCode) return BlackSquare;
  // A letter code 0 (from a file that ended early) shows nothing, like the blank.
  if (letter != ' ' && letter != 0) return WhiteSquare;
  return grid.Numbers[column][row] != 0 ? WhiteSquare : UndecidedSquare;
}

SymmetryKind NextSymmetry(SymmetryKind kind) {
  switch (kind) {
    case NoSymmetry: return TurnSymmetry;
    case TurnSymmetry: return LeftRightSymmetry;
    case LeftRightSymmetry: return UpDownSymmetry;
    default: return NoSymmetry;
  }
}

const char* SymmetryName(SymmetryKind kind) {
  switch (kind) {
    case TurnSymmetry: return "180-degree turn";
    case LeftRightSymmetry: return "left-right mirror";
    case UpDownSymmetry: return "up-down mirror";
    default: return "none";
  }
}

bool MirrorSquare(const PuzzleGridRecord& grid, SymmetryKind kind, int column, int row,
                  int& mirrorColumn, int& mirrorRow) {
  const int turnedColumn = grid.Across + 1 - column, turnedRow = grid.Down + 1 - row;
  switch (kind) {
    case TurnSymmetry: mirrorColumn = turnedColumn, mirrorRow = turnedRow; return true;
    case LeftRightSymmetry: mirrorColumn = turnedColumn, mirrorRow = row; return true;
    case UpDownSymmetry: mirrorColumn = column, mirrorRow = turnedRow; return true;
    default: return false;
  }
}

bool ImpliedBlack(const PuzzleGridRecord& grid, SymmetryKind kind, int column, int row) {
  int mc, mr;
  if (!Inside(grid, column, row) || !MirrorSquare(grid, kind, column, row, mc, mr)) return false;
  return StateOf(grid, column, row) == UndecidedSquare && StateOf(grid, mc, mr) == BlackSquare;
}

int ImpliedBlackSquares(const PuzzleGridRecord& grid, SymmetryKind kind, bool implied[][MaxDown + 1]) {
  const int across = grid.Across, down = grid.Down;
  // Which squares are filled and which undecided, once; then each square against its mirror.
  bool filled[MaxAcross + 1][MaxDown + 1], undecided[MaxAcross + 1][MaxDown + 1];
  // As StateOf has it, without branches, so that a column is looked at in a few steps.
  for (int column = 1; column <= across; column++) {
    const uint8_t* letters = grid.Letters[column];
    const uint8_t* numbers = grid.Numbers[column];
    for (int row = 1; row <= down; row++) {
      const uint8_t letter = letters[row];
      filled[column][row] = letter == FillCode;
      undecided[column][row] = ((letter == ' ') | (letter == 0)) & (numbers[row] == 0);
    }
  }
  const bool turnColumns = kind == TurnSymmetry || kind == LeftRightSymmetry;
  const bool turnRows = kind == TurnSymmetry || kind == UpDownSymmetry;
  int count = 0;
  for (int column = 1; column <= across; column++) {
    const int mc = turnColumns ? across + 1 - column : column;
    for (int row = 1; row <= down; row++) {
      const int mr = turnRows ? down + 1 - row : row;
      const bool black = kind != NoSymmetry && undecided[column][row] && filled[mc][mr];
      implied[column][row] = black;
      count += black;
    }
  }
  return count;
}

bool SymmetryConflict(const PuzzleGridRecord& grid, SymmetryKind kind, int column, int row) {
  int mc, mr;
  if (!Inside(grid, column, row) || !MirrorSquare(grid, kind, column, row, mc, mr)) return false;
  return StateOf(grid, column, row) == BlackSquare && StateOf(grid, mc, mr) == WhiteSquare;
}
