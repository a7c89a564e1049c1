// Interrupt 10h video services on the emulated EGA: select the displayed page, set the
// cursor, write a character with a colour into the 80 x 25 grid of 8 x 14 text cells.
#pragma once
#include <cstddef>
#include <cstdint>

void BiosSelectPage(uint8_t page);                            // service 05h
void BiosCursor(uint8_t page, uint8_t row, uint8_t column);    // service 02h
// Service 09h: the character at the page's cursor, count times to the right; the glyph's
// pixels in the colour, the rest of each cell in colour 0. The cursor does not move.
void BiosCharAttr(uint8_t page, uint8_t ch, uint8_t colour, uint16_t count);
// The characters of text from column on, one cell each, as if the cursor were set on each
// cell in turn and service 09h wrote the character once (the column counts on as a byte);
// the cursor is left on the last character's cell.
void BiosWriteRow(uint8_t page, uint8_t row, uint8_t column, const char* text, size_t length,
                  uint8_t colour);
