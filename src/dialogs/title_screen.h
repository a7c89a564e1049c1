// The title screen with its dimensions dialog.
#pragma once
#include <cstdint>

extern const uint8_t HelpOrder[10];

void TitleScreen();
void ClearInputLine();
void HelpSequence();
