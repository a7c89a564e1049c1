#include "platform/pc.h"

#include <cstring>

#include "platform/host.h"
#include "platform/input.h"

EmulatedPc Pc;
Host* TheHost = nullptr;

void Halt(int status) { throw ProgramHalt{status}; }

void ShowHostTitle(const std::string& title) {
  if (TheHost) TheHost->ShowTitle(title);
}

namespace {

// The EGA's power-on palette.
const uint8_t DefaultPalette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

}  // namespace

void ResetPc() {
  std::memset(Pc.Pages, 0, sizeof Pc.Pages);
  for (EmulatedPc::PageWatch& w : Pc.Watches) {
    w.x1 = w.y1 = 0;
    w.x2 = w.y2 = -1;
    w.writes++;
  }
  std::memcpy(Pc.Palette, DefaultPalette, sizeof Pc.Palette);
  Pc.DisplayedPage = 0;
  Pc.GraphicsMode = false;
  Pc.MouseInstalled = false;
  Pc.MouseX = ScreenWidth / 2;
  Pc.MouseY = ScreenHeight / 2;
  Pc.MinX = 0;
  Pc.MaxX = ScreenWidth - 1;
  Pc.MinY = 0;
  Pc.MaxY = ScreenHeight - 1;
  Pc.Buttons = 0;
  Pc.PointerCounter = -1;
  std::memset(Pc.ScreenMask, 0xFF, sizeof Pc.ScreenMask);
  std::memset(Pc.CursorMask, 0, sizeof Pc.CursorMask);
  Pc.ShapeWrites++;
  Pc.HotX = Pc.HotY = 0;
  std::memset(Pc.ButtonLog, 0, sizeof Pc.ButtonLog);
  Pc.Keys.clear();
  ResetInput();
  Pc.PictureVersion++;
}

uint8_t DefaultPaletteValue(int entry) { return DefaultPalette[entry & 15]; }

uint32_t EgaRgb(uint8_t value) {
  // Bits 5..0 are r g b (1/3 strength) and R G B (2/3 strength): rgbRGB.
  auto channel = [value](int strong, int weak) -> uint32_t {
    return ((value >> strong) & 1) * 0xAA + ((value >> weak) & 1) * 0x55;
  };
  return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

void ComposePicture(uint32_t* rgb) {
  if (!Pc.GraphicsMode) {
    std::memset(rgb, 0, sizeof(uint32_t) * ScreenWidth * ScreenHeight);
    return;
  }
  uint32_t colours[16];
  for (int i = 0; i < 16; i++) colours[i] = EgaRgb(Pc.Palette[i]);
  const uint8_t(*page)[ScreenWidth] = Pc.Pages[Pc.DisplayedPage & 1];
  for (int y = 0; y < ScreenHeight; y++)
    for (int x = 0; x < ScreenWidth; x++) rgb[y * ScreenWidth + x] = colours[page[y][x] & 15];
  if (Pc.PointerCounter != 0 || !Pc.MouseInstalled) return;
  // The driver's pointer: (screen AND screen mask) XOR cursor mask on the 4-bit pixel.
  int left = Pc.MouseX - Pc.HotX, top = Pc.MouseY - Pc.HotY;
  for (int row = 0; row < 16; row++) {
    int y = top + row;
    if (y < 0 || y >= ScreenHeight) continue;
    for (int col = 0; col < 16; col++) {
      int x = left + col;
      if (x < 0 || x >= ScreenWidth) continue;
      uint16_t bit = uint16_t(0x8000u >> col);
      uint8_t andBits = (Pc.ScreenMask[row] & bit) ? 0x0F : 0x00;
      uint8_t xorBits = (Pc.CursorMask[row] & bit) ? 0x0F : 0x00;
      uint8_t pixel = uint8_t(((page[y][x] & andBits) ^ xorBits) & 15);
      rgb[y * ScreenWidth + x] = colours[pixel];
    }
  }
}
