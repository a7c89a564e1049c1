// Setting the diagram's size with the mouse: the diagram is shown at its largest and the
// user clicks the square that is to be the new lower right corner.
#include "dialogs/dimension_change.h"

#include <cstdint>

#include "core/main_loop.h"
#include "devices/mouse_keyboard.h"
#include "platform/graphics_library.h"
#include "puzzle/puzzle_grid.h"
#include "screen/diagram_view.h"
#include "screen/menu_panel.h"
#include "screen/screen_layout.h"

namespace {

void DrawWorkingScreen() {
  cleardevice();
  DiagramAreaBlanked();
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  DrawGridLines();
  DrawDiagram();
  BuildMenu();
}

// Polls until a button goes down over the diagram; gives the square and the buttons.
void PickCorner(int& column, int& row, uint16_t& buttons) {
  for (;;) {
    uint16_t x, y;
    buttons = GetMouseState(x, y);
    if (InDiagram(x, y)) {
      SetPointerShape(SlantHandPointer);
      if (buttons != 0) {
        HideMouse();
        SquareAt(x, y, column, row);
        return;
      }
    }
  }
}

}  // namespace

void ChangeDimensions() {
  HideMouse();
  if (PuzzleGrid.Across < MaxAcross || PuzzleGrid.Down < MaxDown) {
    PuzzleGrid.Across = MaxAcross;
    PuzzleGrid.Down = MaxDown;
    GridWritten();
    DrawWorkingScreen();
  }
  ShowStatus("Set mouse pointer to lower right corner square, and click .. ");
  ShowMouse();
  uint16_t x, y;
  SquareOrigin(MaxAcross, MaxDown, x, y);
  SetMousePosition(uint16_t(x + 50), y);
  SetPointerShape(ArrowPointer);

  int column, row;
  uint16_t buttons;
  PickCorner(column, row, buttons);
  ShowStatus("");
  PuzzleGrid.Across = uint8_t(column < 5 ? 5 : column);
  PuzzleGrid.Down = uint8_t(row < 5 ? 5 : row);
  GridWritten();
  DrawWorkingScreen();
  ShowMouse();
  // The click that picked the corner must not reach the menu item the pointer now stands on.
  WaitButtonsUp(WaitForm::Release, buttons);
}
