#include "platform/mouse_driver.h"

#include <cstring>

#include "platform/host.h"
#include "platform/input.h"
#include "platform/pc.h"

namespace {

void PictureChangedIfShown() {
  if (Pc.PointerCounter == 0) Pc.PictureVersion++;
}

// The driver's own pointer after a reset: an arrow, hot spot at its tip.
const uint16_t DefaultScreenMask[16] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF,
                                        0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF, 0x10FF,
                                        0x30FF, 0xF87F, 0xF87F, 0xFC3F};
const uint16_t DefaultCursorMask[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
                                        0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600,
                                        0x0600, 0x0300, 0x0300, 0x0000};

// Every service that reads the buttons is a poll: the host takes in what the user did.
MouseAnswer ButtonInfo(uint16_t button, bool press) {
  MouseAnswer a{InputMousePoll(), 0, 0, 0};
  if (button > 2) return a;
  MouseButtonLog& log = Pc.ButtonLog[button];
  if (press) {
    a.bx = log.pressCount;
    a.cx = log.pressX;
    a.dx = log.pressY;
    log.pressCount = 0;
  } else {
    a.bx = log.releaseCount;
    a.cx = log.releaseX;
    a.dx = log.releaseY;
    log.releaseCount = 0;
  }
  return a;
}

}  // namespace

MouseAnswer MouseService0Reset() {
  Pc.MouseInstalled = TheHost ? TheHost->MousePresent() : true;
  if (!Pc.MouseInstalled) return {0, 0, 0, 0};
  PictureChangedIfShown();
  Pc.PointerCounter = -1;
  Pc.MinX = 0;
  Pc.MaxX = ScreenWidth - 1;
  Pc.MinY = 0;
  Pc.MaxY = ScreenHeight - 1;
  Pc.MouseX = ScreenWidth / 2;
  Pc.MouseY = ScreenHeight / 2;
  std::memcpy(Pc.ScreenMask, DefaultScreenMask, sizeof Pc.ScreenMask);
  std::memcpy(Pc.CursorMask, DefaultCursorMask, sizeof Pc.CursorMask);
  Pc.ShapeWrites++;
  Pc.HotX = 0;
  Pc.HotY = 0;
  std::memset(Pc.ButtonLog, 0, sizeof Pc.ButtonLog);
  if (TheHost) TheHost->PointerMoved();
  return {0xFFFF, 3, 0, 0};
}

void MouseService1Show() {
  if (!Pc.MouseInstalled || Pc.PointerCounter >= 0) return;
  Pc.PointerCounter++;
  if (Pc.PointerCounter == 0) Pc.PictureVersion++;
}

void MouseService2Hide() {
  if (!Pc.MouseInstalled) return;
  PictureChangedIfShown();
  Pc.PointerCounter--;
}

void MouseService4SetPosition(uint16_t x, uint16_t y) {
  int nx = x < Pc.MinX ? Pc.MinX : (x > Pc.MaxX ? Pc.MaxX : x);
  int ny = y < Pc.MinY ? Pc.MinY : (y > Pc.MaxY ? Pc.MaxY : y);
  if (nx != Pc.MouseX || ny != Pc.MouseY) PictureChangedIfShown();
  Pc.MouseX = nx;
  Pc.MouseY = ny;
  if (TheHost) TheHost->PointerMoved();
}

MouseAnswer MouseService5Press(uint16_t button) { return ButtonInfo(button, true); }
MouseAnswer MouseService6Release(uint16_t button) { return ButtonInfo(button, false); }

void MouseService7HorizontalRange(uint16_t min, uint16_t max) {
  if (min > max) std::swap(min, max);
  Pc.MinX = min > ScreenWidth - 1 ? ScreenWidth - 1 : min;
  Pc.MaxX = max > ScreenWidth - 1 ? ScreenWidth - 1 : max;
  MouseService4SetPosition(uint16_t(Pc.MouseX), uint16_t(Pc.MouseY));
}

void MouseService8VerticalRange(uint16_t min, uint16_t max) {
  if (min > max) std::swap(min, max);
  Pc.MinY = min > ScreenHeight - 1 ? ScreenHeight - 1 : min;
  Pc.MaxY = max > ScreenHeight - 1 ? ScreenHeight - 1 : max;
  MouseService4SetPosition(uint16_t(Pc.MouseX), uint16_t(Pc.MouseY));
}

void MouseService9GraphicsCursor(uint16_t hotX, uint16_t hotY, const uint16_t* masks) {
  // The program sets its pointer's shape on most passes of its loop: the same shape changes nothing.
  unsigned differ = 0;  // looked at without a call: the masks are 64 bytes
  for (int i = 0; i < 16; i++) differ |= unsigned(masks[i] ^ Pc.ScreenMask[i]) | unsigned(masks[16 + i] ^ Pc.CursorMask[i]);
  if (Pc.HotX == int16_t(hotX) && Pc.HotY == int16_t(hotY) && differ == 0) return;
  std::memcpy(Pc.ScreenMask, masks, sizeof Pc.ScreenMask);
  std::memcpy(Pc.CursorMask, masks + 16, sizeof Pc.CursorMask);
  Pc.HotX = int16_t(hotX);
  Pc.HotY = int16_t(hotY);
  Pc.ShapeWrites++;
  PictureChangedIfShown();
}
