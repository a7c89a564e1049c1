// Help pages on the second display page, written through the video BIOS.
#pragma once
#include <cstdint>
#include <string>

void SetVideoPage(uint8_t page);
void BiosSetCursor(uint8_t column, uint8_t row, uint8_t page);
void BiosWriteChar(uint8_t column, uint8_t row, uint8_t page, uint8_t ch, uint8_t colour);
void BiosWriteString(uint8_t column, uint8_t row, uint8_t page, const std::string& text,
                     uint8_t colour);
// Shows page Page, waits for a key; Page becomes 255 after ESC, else 1.
void ShowHelp(uint8_t& Page);
// The page of the solving keys (Ctrl+Z, Ctrl+Y, F1 to F4); waits for a key.
void ShowKeysHelp();
