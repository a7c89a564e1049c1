// The puzzle printed as code page 437 text with superscript clue numbers.
#pragma once
#include <string>

// The bytes PrintPuzzle sends for the current puzzle.
std::string PrintedPuzzleBytes();
void PrintPuzzle();
