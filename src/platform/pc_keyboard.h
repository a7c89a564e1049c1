// The IBM PC keyboard as the BIOS reports it (interrupt 16h service 0), US layout: which
// (scan code, character) pair a key gives with Shift, Ctrl and Alt.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc.h"

enum KeyModifier { ModShift = 1, ModCtrl = 2, ModAlt = 4 };

// The key of the US layout that types ASCII character c (32..126): its scan code and
// whether Shift is needed. False for characters no key types.
bool UsKeyForChar(uint8_t c, uint8_t& scan, bool& shifted);

// The pair the BIOS gives for a key of the main block (letters, digits, punctuation, Space,
// Enter, Esc, Backspace, Tab) with the given modifiers; false when the BIOS stores nothing.
bool BiosMainKey(uint8_t scan, int modifiers, KeyPress& key);

// Grey editing and arrow keys, function keys, keypad: by name ("Home", "Up", "F1", "KP7",
// ...), with modifiers; keypad keys as with Num Lock on. False for an unknown name; a key
// the BIOS stores nothing for comes back as scan code 0 and character 0.
bool BiosNamedKey(std::string_view name, int modifiers, KeyPress& key);
