// Clicks held until a mouse poll has seen them. The program reads the button state at its
// mouse polls; a press and release that both come between two polls would be lost, so a
// release that comes before any poll has seen its press is held back until one has (or for
// a short while at most). Hosts feed their button events through here.
#pragma once
#include <cstdint>

constexpr uint32_t HeldClickLimitMs = 250;

struct HeldClicks {
  uint16_t unseen = 0;  // buttons pressed since the last mouse poll
  uint16_t heldUp = 0;  // their releases, held back
  uint32_t heldSince = 0;
};

// A button event at time now (ms). holding: the program is in a mouse poll, which reads the
// buttons; elsewhere (key reads, delays) nobody does and releases pass at once.
void ClickButton(HeldClicks& c, int button, bool down, bool holding, uint32_t now);
// Lets go the held releases whose press a poll has seen, or all of them when not holding or
// when they have waited HeldClickLimitMs.
void ClickReleaseHeld(HeldClicks& c, bool holding, uint32_t now);
// A mouse poll has read the buttons.
inline void ClickPollSeen(HeldClicks& c) { c.unseen = 0; }
// The focus went elsewhere: nothing stays held behind the user's back.
void ClickForget(HeldClicks& c);
