// Interrupt 10h video services on the emulated EGA: select the displayed page, set the
// cursor, write a character with a colour into the 80 x 25 grid of 8 x 14 text cells.
#pragma once
#include <cstdint>

void BiosSelectPage(uint8_t page);                            // service 05h
void BiosCursor(uint8_t page, uint8_t row, uint8_t column);    // service 02h
// Service 09h: the character at the page's cursor, count times to the right; the glyph's
// pixels in the colour, the rest of each cell in colour 0. The cursor does not move.
void BiosCharAttr(uint8_t page, uint8_t ch, uint8_t colour, uint16_t count);
