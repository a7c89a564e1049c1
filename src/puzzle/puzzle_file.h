// Saving the puzzle to a text file and reading it back.
#pragma once

extern bool RetrieveOk;

void SavePuzzle();
void RetrievePuzzle();
