#include "dialogs/title_screen.h"
// PENDING: to be written.
const uint8_t HelpOrder[10] = {0, 11, 10, 3, 2, 1, 7, 13, 8, 14};
void TitleScreen() {}
void ClearInputLine() {}
void HelpSequence() {}
