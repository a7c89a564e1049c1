#include "core/main_loop.h"
// PENDING: to be written.
uint16_t MenuCommand = 0;
void MainLoop() {}
bool InDiagram(uint16_t, uint16_t) { return false; }
void WaitButtonsUp(WaitForm, uint16_t) {}
