// Interrupt 33h mouse driver services 0 to 9 on the emulated PC.
#pragma once
#include <cstdint>

#include "platform/input.h"
#include "platform/pc.h"

struct MouseAnswer {
  uint16_t ax, bx, cx, dx;
};

MouseAnswer MouseService0Reset();                       // ax 0xFFFF when installed, else 0
void MouseService1Show();
void MouseService2Hide();
// bx buttons, cx x, dx y; here, as the program asks for it on every pass of its loop.
inline MouseAnswer MouseService3State() {
  const uint16_t buttons = InputMousePoll();
  return {0, buttons, uint16_t(Pc.MouseX), uint16_t(Pc.MouseY)};
}
void MouseService4SetPosition(uint16_t x, uint16_t y);
MouseAnswer MouseService5Press(uint16_t button);        // ax state, bx count, cx x, dx y
MouseAnswer MouseService6Release(uint16_t button);
void MouseService7HorizontalRange(uint16_t min, uint16_t max);
void MouseService8VerticalRange(uint16_t min, uint16_t max);
// 32 mask words: 16 screen mask, then 16 cursor mask.
void MouseService9GraphicsCursor(uint16_t hotX, uint16_t hotY, const uint16_t* masks);
