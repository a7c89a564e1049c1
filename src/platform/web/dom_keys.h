// From the browser's keyboard events to the BIOS key presses of the emulated PC: scan codes of
// the US 101-key keyboard by key position (KeyboardEvent.code), characters in code page 437
// from what the layout types (KeyboardEvent.key). Letter keys report the scan code of the
// letter the layout puts on them, so the command letters follow the labels. Pure: no browser
// and no emscripten here, so the whole mapping is checked natively.
#pragma once
#include <string>

#include "platform/pc.h"

struct DomKeyDown {
  std::string code;  // KeyboardEvent.code: "KeyA", "Digit1", "Numpad7", "ArrowUp", ...
  std::string key;   // KeyboardEvent.key: "a", "&", "Dead", "Home", ...
  bool shift = false, ctrl = false, alt = false, meta = false;
  bool altGraph = false;  // getModifierState("AltGraph"): Ctrl and Alt then belong to it
};

// The press the BIOS stores for a key-down, false when it stores none (modifiers, dead keys,
// keys the BIOS reports nothing for, characters code page 437 lacks).
bool MapDomKeyDown(const DomKeyDown& event, KeyPress& press);
