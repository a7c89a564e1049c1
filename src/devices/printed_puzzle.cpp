#include "devices/printed_puzzle.h"
// PENDING: to be written.
std::string PrintedPuzzleBytes() { return {}; }
void PrintPuzzle() {}
