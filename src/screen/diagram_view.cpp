#include "screen/diagram_view.h"

#include "devices/mouse_keyboard.h"
#include "platform/graphics_library.h"
#include "puzzle/puzzle_grid.h"
#include "screen/screen_layout.h"

namespace {

constexpr int SquareWidth = 19;
constexpr int SquareHeight = 16;
constexpr int GridColour = 14;
constexpr int OpenColour = 7;
constexpr int InkColour = 11;
constexpr int MarkerColour = 12;

// The letter cell of a square: blanked with a light gray block, then the letter on it.
void BlankLetterCell(int x, int y) {
  setcolor(OpenColour);
  outtextxy(x + 4, y + 6, "\xDB");
}

}  // namespace

void SquareOrigin(int column, int row, uint16_t& x, uint16_t& y) {
  x = uint16_t((column - 1) * SquareWidth + 3);
  y = uint16_t((row - 1) * SquareHeight + 3);
}

void SquareAt(uint16_t x, uint16_t y, int& column, int& row) {
  column = x / SquareWidth + 1;
  row = y / SquareHeight + 1;
}

void DrawGridLines() {
  const int right = PuzzleGrid.Across * SquareWidth + 1;
  const int bottom = PuzzleGrid.Down * SquareHeight + 1;
  setcolor(GridColour);
  for (int i = 1; i <= PuzzleGrid.Across + 1; i++) {
    const int x = (i - 1) * SquareWidth + 1;
    line(x, 1, x, bottom);
  }
  for (int j = 1; j <= PuzzleGrid.Down + 1; j++) {
    const int y = (j - 1) * SquareHeight + 1;
    line(1, y, right, y);
  }
}

void PaintSquare(int column, int row) {
  uint16_t x, y;
  SquareOrigin(column, row, x, y);
  setfillstyle(SOLID_FILL, OpenColour);
  floodfill(x, y, GridColour);
  const uint8_t letter = PuzzleGrid.Letters[column][row];
  if (letter == FillCode) {
    setcolor(InkColour);
    setfillstyle(SLASH_FILL, InkColour);
    floodfill(x, y, GridColour);
  } else {
    const uint8_t number = PuzzleGrid.Numbers[column][row];
    if (number != 0) {
      settextstyle(SMALL_FONT, HORIZ_DIR, 2);
      setcolor(InkColour);
      outtextxy(x, y - 2, IntToStr(number));
      settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    }
    // The block comes after the number, so a number reaching into the letter cell is cut.
    BlankLetterCell(x, y);
    setcolor(InkColour);
    outtextxy(x + 4, y + 6, std::string(1, char(letter)));
  }
  if (PuzzleGrid.Marks[column][row] != 0) DrawMarkMarker(column, row);
}

void DrawDiagram() {
  HideMouse();
  for (int column = 1; column <= PuzzleGrid.Across; column++)
    for (int row = 1; row <= PuzzleGrid.Down; row++) PaintSquare(column, row);
  ShowStatus("Buttons: left=fill/clear  right=number  middle=mark/unmark  ESC=switch");
  ShowMouse();
}

void DrawMarkMarker(int column, int row) {
  uint16_t x, y;
  SquareOrigin(column, row, x, y);
  // The screen records whether the marker shows: light red there means it is on.
  const int colour = getpixel(x + 14, y) == MarkerColour ? OpenColour : MarkerColour;
  for (int i = 0; i <= 2; i++)
    for (int j = 0; j <= 2; j++) putpixel(x + 14 + i, y + j, colour);
}

std::string IntToStr(long n) { return std::to_string(n); }
