#include "platform/held_clicks.h"

#include "platform/pc.h"

void ClickButton(HeldClicks& c, int button, bool down, bool holding, uint32_t now) {
  if (button < 0 || button > 2) return;
  uint16_t bit = uint16_t(1u << button);
  if (down) {
    if (c.heldUp & bit) HostMouseButton(button, false);  // a second click before the first was seen
    c.heldUp = uint16_t(c.heldUp & ~bit);
    HostMouseButton(button, true);
    c.unseen = uint16_t(c.unseen | bit);
  } else if (holding && (c.unseen & bit)) {
    c.heldUp = uint16_t(c.heldUp | bit);
    c.heldSince = now;
  } else {
    HostMouseButton(button, false);
  }
}

void ClickReleaseHeld(HeldClicks& c, bool holding, uint32_t now) {
  if (!c.heldUp) return;
  bool all = !holding || now - c.heldSince > HeldClickLimitMs;
  for (int b = 0; b < 3; b++) {
    uint16_t bit = uint16_t(1u << b);
    if ((c.heldUp & bit) && (all || !(c.unseen & bit))) {
      c.heldUp = uint16_t(c.heldUp & ~bit);
      HostMouseButton(b, false);
    }
  }
}

void ClickForget(HeldClicks& c) {
  c = HeldClicks{};
  HostReleaseAllButtons();
}
