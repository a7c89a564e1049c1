// Symmetry help: the mirror of a square under the chosen symmetry, the undecided squares
// that a filled mirror implies to be black, and the filled squares whose mirror is open.
#pragma once
#include <cstdint>

#include "puzzle/puzzle_grid.h"

// What a square of the diagram is known to be: filled, open (a letter or a number), or not
// decided yet (blank, no number). Outside the current dimensions a square counts as black.
enum SquareState : uint8_t { BlackSquare, WhiteSquare, UndecidedSquare };
SquareState StateOf(const PuzzleGridRecord& grid, int column, int row);

enum SymmetryKind : uint8_t { NoSymmetry, TurnSymmetry, LeftRightSymmetry, UpDownSymmetry };

// The mode the solver has chosen; none at start-up and after Restart, never saved.
extern SymmetryKind SymmetryMode;

// none -> 180-degree turn -> left-right mirror -> up-down mirror -> none.
SymmetryKind NextSymmetry(SymmetryKind kind);
// "none", "180-degree turn", "left-right mirror", "up-down mirror".
const char* SymmetryName(SymmetryKind kind);

// The mirror of (column, row) within the current dimensions; false without a symmetry.
bool MirrorSquare(const PuzzleGridRecord& grid, SymmetryKind kind, int column, int row,
                  int& mirrorColumn, int& mirrorRow);

// An undecided square (no letter, no number) inside the dimensions whose mirror is filled.
bool ImpliedBlack(const PuzzleGridRecord& grid, SymmetryKind kind, int column, int row);
// ImpliedBlack for every square inside the dimensions at once, into implied[column][row];
// the other entries are left as they are. Returns how many squares are implied.
int ImpliedBlackSquares(const PuzzleGridRecord& grid, SymmetryKind kind, bool implied[][MaxDown + 1]);
// A filled square inside the dimensions whose mirror holds a letter or a number.
bool SymmetryConflict(const PuzzleGridRecord& grid, SymmetryKind kind, int column, int row);
