#include "platform/mouse_driver.h"

#include <cstring>

#include "platform/host.h"
#include "platform/pc.h"

namespace {

// How long a lone left or right press waits for the other button, so that a hand pressing
// both gets a chord (the X server's Emulate3Buttons waits 50 ms, libinput as long).
constexpr long ChordWindowMs = 40;
constexpr uint16_t LeftBit = 1, RightBit = 2;

long HostTime() { return TheHost ? TheHost->Milliseconds() : 0; }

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

int BitIndex(uint16_t bit) { return bit == LeftBit ? 0 : bit == RightBit ? 1 : 2; }

// The reported state changes, and the press and release information with it.
void ReportPress(uint16_t bit) {
  if (Pc.Buttons & bit) return;
  Pc.Buttons |= bit;
  MouseButtonLog& log = Pc.ButtonLog[BitIndex(bit)];
  log.pressCount++;
  log.pressX = uint16_t(Pc.MouseX);
  log.pressY = uint16_t(Pc.MouseY);
}

void ReportRelease(uint16_t bit) {
  if (!(Pc.Buttons & bit)) return;
  Pc.Buttons &= uint16_t(~bit);
  Pc.ReleaseAfterPoll &= uint16_t(~bit);
  Pc.ReleaseSeen &= uint16_t(~bit);
  MouseButtonLog& log = Pc.ButtonLog[BitIndex(bit)];
  log.releaseCount++;
  log.releaseX = uint16_t(Pc.MouseX);
  log.releaseY = uint16_t(Pc.MouseY);
}

// A held-back press whose window has passed goes out alone.
void EndChordWindow() {
  if (Pc.HeldBackPress && HostTime() - Pc.HeldBackSince >= ChordWindowMs) {
    ReportPress(Pc.HeldBackPress);
    Pc.HeldBackPress = 0;
  }
}

void HandPress(uint16_t bit) {
  if (Pc.ReleaseAfterPoll & bit) ReportRelease(bit);  // clicked again before a poll came
  const uint16_t other = bit == LeftBit ? RightBit : bit == RightBit ? LeftBit : 0;
  if (Pc.HeldBackPress) {
    // Another button joins the held-back one: both go out together (left and right make
    // the chord).
    ReportPress(Pc.HeldBackPress);
    ReportPress(bit);
    Pc.HeldBackPress = 0;
  } else if (other == 0 || (Pc.HandButtons & other)) {
    // The middle button, or a second button joining one already reported: at once.
    ReportPress(bit);
  } else {
    Pc.HeldBackPress = bit;
    Pc.HeldBackSince = HostTime();
    Pc.PolledWhileHeldBack = false;
  }
}

void HandRelease(uint16_t bit) {
  if (Pc.HeldBackPress == bit) {
    // Let go within the window: the press goes out now. While the program polls, one poll
    // sees it before the release does; a click that no poll would have seen anyway (the
    // program was waiting for a key, or busy with a tone) is not kept for later.
    Pc.HeldBackPress = 0;
    ReportPress(bit);
    if (Pc.PolledWhileHeldBack && Pc.Polling) {
      Pc.ReleaseAfterPoll |= bit;
      return;
    }
  }
  ReportRelease(bit);
}

// A poll of the driver: the host takes in what the user did since the last one, and the
// state is brought up to the host's time. Releases held for a poll go once one has seen
// their press.
void PollHost() {
  if (TheHost) {
    Pc.Polling = true;
    TheHost->Poll();
    Pc.Polling = false;
  }
  for (int b = 0; b < 2; b++) {
    const uint16_t bit = uint16_t(1u << b);
    if (Pc.ReleaseSeen & bit) ReportRelease(bit);
  }
  EndChordWindow();
}

// The state the poll answers with; what it shows counts as seen.
uint16_t Answer() {
  Pc.ReleaseSeen |= Pc.ReleaseAfterPoll;
  if (Pc.HeldBackPress) Pc.PolledWhileHeldBack = true;
  return Pc.Buttons;
}

MouseAnswer ButtonInfo(uint16_t button, bool press) {
  PollHost();
  MouseAnswer a{Answer(), 0, 0, 0};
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

MouseAnswer MouseService3State() {
  PollHost();
  const uint16_t buttons = Answer();
  return {0, buttons, uint16_t(Pc.MouseX), uint16_t(Pc.MouseY)};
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
  if (std::memcmp(Pc.ScreenMask, masks, sizeof Pc.ScreenMask) == 0 &&
      std::memcmp(Pc.CursorMask, masks + 16, sizeof Pc.CursorMask) == 0 &&
      Pc.HotX == int16_t(hotX) && Pc.HotY == int16_t(hotY))
    return;
  std::memcpy(Pc.ScreenMask, masks, sizeof Pc.ScreenMask);
  std::memcpy(Pc.CursorMask, masks + 16, sizeof Pc.CursorMask);
  Pc.HotX = int16_t(hotX);
  Pc.HotY = int16_t(hotY);
  PictureChangedIfShown();
}

void HostMouseButton(int button, bool down) {
  if (button < 0 || button > 2) return;
  const uint16_t bit = uint16_t(1u << button);
  if (down == ((Pc.HandButtons & bit) != 0)) return;
  EndChordWindow();
  if (down) {
    Pc.HandButtons |= bit;
    HandPress(bit);
  } else {
    Pc.HandButtons &= uint16_t(~bit);
    HandRelease(bit);
  }
}

void HostReleaseAllButtons() {
  for (int b = 0; b < 3; b++) HostMouseButton(b, false);
}

long MouseDriverDueMs() {
  if (Pc.ReleaseAfterPoll & ~Pc.ReleaseSeen) return 0;
  if (!Pc.HeldBackPress) return -1;
  const long left = Pc.HeldBackSince + ChordWindowMs - HostTime();
  return left > 0 ? left : 0;
}
