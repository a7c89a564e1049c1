#include "puzzle/puzzle_file.h"
// PENDING: to be written.
bool RetrieveOk = false;
void SavePuzzle() {}
void RetrievePuzzle() {}
