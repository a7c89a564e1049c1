#include "devices/mouse_keyboard.h"

#include "platform/input.h"
#include "platform/keyboard_bios.h"
#include "platform/mouse_driver.h"

const uint8_t CommandScanCodes[14] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,
                                      0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31};

namespace {

// A pointer shape as the driver takes it: 16 screen-mask words, 16 cursor-mask words,
// then the hot spot.
struct PointerShapeRecord {
  uint16_t masks[32];
  uint16_t hotX, hotY;
};

// Builds a shape from its picture: '.' transparent, '#' colour 0, 'o' colour 15,
// 'x' the screen inverted.
PointerShapeRecord MakeShape(const char* const rows[16], uint16_t hotX, uint16_t hotY) {
  PointerShapeRecord r{};
  for (int y = 0; y < 16; y++) {
    uint16_t screen = 0, cursor = 0;
    for (int x = 0; x < 16; x++) {
      uint16_t bit = uint16_t(0x8000u >> x);
      char c = rows[y][x];
      if (c == '.' || c == 'x') screen |= bit;
      if (c == 'o' || c == 'x') cursor |= bit;
    }
    r.masks[y] = screen;
    r.masks[16 + y] = cursor;
  }
  r.hotX = hotX;
  r.hotY = hotY;
  return r;
}

const char* const ArrowRows[16] = {
    "##..............", "#o#.............", "#oo#............", "#ooo#...........",
    "#oooo#..........", "#ooooo#.........", "#oooooo#........", "#ooooooo#.......",
    "#oooooooo#......", "#ooooooooo#.....", "#oooooooooo#....", "#oo##ooo##oo#...",
    "#o#..#oo#.###...", "##...#oo#.......", "......#oo#......", ".......##.......",
};
const char* const SlantHandRows[16] = {
    ".oo.............", "o##o............", ".o##o...........", "..o##o..........",
    "...o##o......oo.", "....o##o....o##o", "....oo##o..o##o.", "...o##o##o.o##o.",
    "..o#o##o##o###o.", "..o##o##o#####o.", ".o#o##o##o####o.", ".o##o##o#######o",
    "..o##o#########o", "...o###########o", "....oo########o.", "......oooooooo..",
};
const char* const UpHandRows[16] = {
    "................", "....oo..........", "...o##o.........", "...o##o.........",
    "...o##o.........", "...o##oxx.xx....", "...o##o##o##oxx.", "...o##o##o##o##o",
    ".ooo##o##o##o##o", "o##o##o##o##o##o", "o##o###########o", "o##############o",
    "o##############o", "o##############o", ".o############o.", "..oooooooooooo..",
};

const PointerShapeRecord Shapes[3] = {
    MakeShape(ArrowRows, 1, 0),
    MakeShape(SlantHandRows, 0, 0),
    MakeShape(UpHandRows, 5, 0),
};

}  // namespace

bool MouseReset() {
  MouseAnswer a = MouseService0Reset();
  if (a.ax == 0) return false;
  SetMouseRange();
  return true;
}

void SetMouseRange() {
  MouseService7HorizontalRange(0, 639);
  MouseService8VerticalRange(0, 349);
}

void ShowMouse() { MouseService1Show(); }
void HideMouse() { MouseService2Hide(); }

uint16_t GetMouseState(uint16_t& x, uint16_t& y) {
  MouseAnswer a = MouseService3State();
  x = a.cx;
  y = a.dx;
  return a.bx;
}

void SetMousePosition(uint16_t x, uint16_t y) { MouseService4SetPosition(x, y); }

uint16_t GetButtonPress(uint16_t button, uint16_t& count, uint16_t& x, uint16_t& y) {
  MouseAnswer a = MouseService5Press(button);
  count = a.bx;
  x = a.cx;
  y = a.dx;
  return a.ax;
}

uint16_t GetButtonRelease(uint16_t button, uint16_t& count, uint16_t& x, uint16_t& y) {
  MouseAnswer a = MouseService6Release(button);
  count = a.bx;
  x = a.cx;
  y = a.dx;
  return a.ax;
}

void SetPointerShape(int shape) {
  if (shape < 1 || shape > 3) return;
  // The main loop sets the shape on every pass: the one set last, unchanged since, stays.
  static int lastShape = 0;
  static uint64_t lastWrites = 0;
  if (shape == lastShape && Pc.ShapeWrites == lastWrites) return;
  const PointerShapeRecord& record = Shapes[shape - 1];
  MouseService9GraphicsCursor(record.hotX, record.hotY, record.masks);
  lastShape = shape;
  lastWrites = Pc.ShapeWrites;
}

bool KeyWaiting() { return BiosKeyWaiting(); }

void ReadKeyCode(uint8_t& scan, uint8_t& ch) {
  KeyPress k = BiosReadKey();
  scan = k.scan;
  ch = k.ch;
}

uint8_t ReadChar() { return BiosReadKey().ch; }

bool WaitForKeyOrQuit() { return BiosWaitKeyOrQuit(); }

bool QuitRequested() { return InputQuitPending(); }

bool TakeQuitRequest() { return InputTakeQuit(); }
