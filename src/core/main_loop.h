// The main event loop: polls mouse and keyboard, acts on squares, runs menu commands.
#pragma once
#include <cstdint>
#include <string>

extern uint16_t MenuCommand;  // 0 none, 1..14 the menu items A..N

void MainLoop();
// The Retrieve command for a file named beforehand (the puzzle the program was started with).
void RetrieveCommandFor(const std::string& name);
bool InDiagram(uint16_t x, uint16_t y);
enum class WaitForm { Press, Release };
void WaitButtonsUp(WaitForm form, uint16_t buttons);
