#include "platform/video_bios.h"

#include <algorithm>
#include <cstring>

#include "platform/font_data.h"
#include "platform/pc.h"

namespace {

constexpr int TextColumns = 80, TextRows = 25, CellWidth = 8, CellHeight = 14;
uint8_t CursorRow[2], CursorColumn[2];

}  // namespace

void BiosSelectPage(uint8_t page) {
  if (page > 1) return;
  if (Pc.DisplayedPage != page) Pc.PictureVersion++;
  Pc.DisplayedPage = page;
}

void BiosCursor(uint8_t page, uint8_t row, uint8_t column) {
  if (page > 1) return;
  CursorRow[page] = row;
  CursorColumn[page] = column;
}

namespace {

// The character in cells cells side by side from cell on: the glyph's pixels in the colour,
// the rest in colour 0, each glyph row worked out once and stored eight pixels at a time
// (sixteen along a run).
inline void PutCells(uint8_t* cell, uint8_t ch, uint8_t colour, int cells) {
  const uint8_t* glyph = Font8x14[ch];
  if (cells == 1) {  // most characters of a text: no run to go along
    for (int y = 0; y < CellHeight; y++, cell += ScreenWidth) PutGlyphRow(cell, glyph[y], colour, 0);
    return;
  }
  for (int y = 0; y < CellHeight; y++, cell += ScreenWidth) {
    const uint64_t pixels = GlyphRows.ones[glyph[y]] * colour;
    const uint64_t two[2] = {pixels, pixels};  // two cells a store
    int k = 0;
    for (; k + 2 <= cells; k += 2) std::memcpy(cell + k * CellWidth, two, 16);
    if (k < cells) std::memcpy(cell + k * CellWidth, &pixels, 8);
  }
}

}  // namespace

void BiosCharAttr(uint8_t page, uint8_t ch, uint8_t colour, uint16_t count) {
  if (page > 1 || !Pc.GraphicsMode) return;
  const int row = CursorRow[page], column = CursorColumn[page];
  if (row >= TextRows) return;
  const int cells = std::min<int>(count, TextColumns - column);
  if (cells > 0) PutCells(&Pc.Pages[page][row * CellHeight][column * CellWidth], ch, colour & 15, cells);
  if (page == Pc.DisplayedPage) Pc.PictureVersion++;
}

void BiosWriteRow(uint8_t page, uint8_t row, uint8_t column, const char* text, size_t length,
                  uint8_t colour) {
  if (length == 0 || page > 1) return;
  BiosCursor(page, row, uint8_t(column + length - 1));
  if (!Pc.GraphicsMode || row >= TextRows) return;
  uint8_t* line = &Pc.Pages[page][row * CellHeight][0];
  // A run of one character (a frame's edge, blanks) is written as one; a run ends where the
  // column, counting as a byte, comes round to 0 again.
  for (size_t i = 0; i < length;) {
    const uint8_t ch = uint8_t(text[i]);
    size_t run = 1;
    while (i + run < length && uint8_t(text[i + run]) == ch && column + run < 256) run++;
    const int cells = std::min<int>(int(run), TextColumns - column);
    if (cells > 0) PutCells(line + column * CellWidth, ch, colour & 15, cells);
    i += run;
    column = uint8_t(column + run);
  }
  if (page == Pc.DisplayedPage) Pc.PictureVersion++;
}
