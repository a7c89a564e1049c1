// The check of the solver's clue numbers against the pattern built so far.
#pragma once
#include <cstdint>

#include "puzzle/puzzle_grid.h"
#include "puzzle/symmetry.h"

// What the check found at each square of the current dimensions, [column][row] from 1.
enum ClueProblem : uint8_t {
  NoProblem,
  WrongNumber,    // a number that cannot be right
  MissingNumber,  // a square that must start a word but has no number
  SymmetryClash,  // a filled square whose mirror is open
};

struct ClueCheckRecord {
  uint8_t Problem[MaxAcross + 1][MaxDown + 1];
  int Problems;  // squares with a problem
};

// A number is wrong when a white square lies both left of and above it, when it is not
// greater than every number before it in reading order, or when, with every square between
// it and the previous number decided, the squares there that must start a word do not
// number exactly the numbers skipped. Filled squares' numbers are not shown and not checked.
// With a symmetry, filled squares whose mirror is open are flagged too.
void CheckClueNumbers(const PuzzleGridRecord& grid, SymmetryKind symmetry, ClueCheckRecord& result);
