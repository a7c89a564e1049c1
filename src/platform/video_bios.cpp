#include "platform/video_bios.h"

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

void BiosCharAttr(uint8_t page, uint8_t ch, uint8_t colour, uint16_t count) {
  if (page > 1 || !Pc.GraphicsMode) return;
  int row = CursorRow[page];
  if (row >= TextRows) return;
  for (int column = CursorColumn[page]; count > 0 && column < TextColumns; column++, count--) {
    for (int y = 0; y < CellHeight; y++) {
      const uint8_t bits = Font8x14[ch][y];
      uint8_t* pixels = &Pc.Pages[page][row * CellHeight + y][column * CellWidth];
      PutGlyphRow(pixels, bits, colour & 15, 0);
    }
  }
  if (page == Pc.DisplayedPage) Pc.PictureVersion++;
}
