#include "platform/web/dom_keys.h"

#include <cctype>
#include <vector>

#include "platform/code_page_437.h"
#include "platform/pc_keyboard.h"

namespace {

// The keys that type characters, by position on the US 101-key keyboard.
struct CharKey {
  const char* code;
  uint8_t scan;
};
const CharKey CharKeys[] = {
    {"Digit1", 0x02}, {"Digit2", 0x03}, {"Digit3", 0x04}, {"Digit4", 0x05},
    {"Digit5", 0x06}, {"Digit6", 0x07}, {"Digit7", 0x08}, {"Digit8", 0x09},
    {"Digit9", 0x0A}, {"Digit0", 0x0B}, {"Minus", 0x0C}, {"Equal", 0x0D},
    {"KeyQ", 0x10}, {"KeyW", 0x11}, {"KeyE", 0x12}, {"KeyR", 0x13},
    {"KeyT", 0x14}, {"KeyY", 0x15}, {"KeyU", 0x16}, {"KeyI", 0x17},
    {"KeyO", 0x18}, {"KeyP", 0x19}, {"BracketLeft", 0x1A}, {"BracketRight", 0x1B},
    {"KeyA", 0x1E}, {"KeyS", 0x1F}, {"KeyD", 0x20}, {"KeyF", 0x21},
    {"KeyG", 0x22}, {"KeyH", 0x23}, {"KeyJ", 0x24}, {"KeyK", 0x25},
    {"KeyL", 0x26}, {"Semicolon", 0x27}, {"Quote", 0x28}, {"Backquote", 0x29},
    {"Backslash", 0x2B}, {"KeyZ", 0x2C}, {"KeyX", 0x2D}, {"KeyC", 0x2E},
    {"KeyV", 0x2F}, {"KeyB", 0x30}, {"KeyN", 0x31}, {"KeyM", 0x32},
    {"Comma", 0x33}, {"Period", 0x34}, {"Slash", 0x35}, {"Space", 0x39},
    {"IntlBackslash", 0x56},
};

// The grey editing and arrow keys: scan code alone, with Ctrl (0: nothing on this service).
struct GreyKey {
  const char* code;
  const char* key;  // what the keypad twin reports as its key with Num Lock off
  uint8_t scan, ctrlScan;
};
const GreyKey GreyKeys[] = {
    {"Home", "Home", 0x47, 0x77},     {"ArrowUp", "ArrowUp", 0x48, 0},
    {"PageUp", "PageUp", 0x49, 0x84}, {"ArrowLeft", "ArrowLeft", 0x4B, 0x73},
    {"ArrowRight", "ArrowRight", 0x4D, 0x74}, {"End", "End", 0x4F, 0x75},
    {"ArrowDown", "ArrowDown", 0x50, 0},  {"PageDown", "PageDown", 0x51, 0x76},
    {"Insert", "Insert", 0x52, 0},    {"Delete", "Delete", 0x53, 0},
};

// The keypad keys that share their position with a grey key, and their digit.
struct PadKey {
  const char* code;
  const char* grey;  // the grey twin's code, "" for the 5
  uint8_t scan;
  char digit;
};
const PadKey PadKeys[] = {
    {"Numpad7", "Home", 0x47, '7'},     {"Numpad8", "ArrowUp", 0x48, '8'},
    {"Numpad9", "PageUp", 0x49, '9'},   {"Numpad4", "ArrowLeft", 0x4B, '4'},
    {"Numpad5", "", 0x4C, '5'},         {"Numpad6", "ArrowRight", 0x4D, '6'},
    {"Numpad1", "End", 0x4F, '1'},      {"Numpad2", "ArrowDown", 0x50, '2'},
    {"Numpad3", "PageDown", 0x51, '3'}, {"Numpad0", "Insert", 0x52, '0'},
    {"NumpadDecimal", "Delete", 0x53, '.'},
};

template <typename T, size_t N>
const T* FindByCode(const T (&table)[N], const std::string& code) {
  for (const T& entry : table)
    if (code == entry.code) return &entry;
  return nullptr;
}

bool Give(KeyPress& press, uint8_t scan, uint8_t ch) {
  press = {scan, ch};
  return true;
}

bool IsModifierCode(const std::string& code) {
  static const char* const modifiers[] = {
      "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft", "AltRight",
      "MetaLeft",  "MetaRight",  "OSLeft",      "OSRight",      "CapsLock", "NumLock",
      "ScrollLock", "Fn",        "FnLock",      "ContextMenu"};
  for (const char* m : modifiers)
    if (code == m) return true;
  return false;
}

// The one character the key typed, or -1 when its key value is not a single character.
long SingleCharacter(const std::string& key) {
  std::vector<char32_t> chars = DecodeUtf8(key);
  return chars.size() == 1 ? long(chars[0]) : -1;
}

bool MapGreyKey(const GreyKey& g, bool ctrl, bool alt, KeyPress& press) {
  if (alt) return false;
  if (ctrl) return g.ctrlScan ? Give(press, g.ctrlScan, 0) : false;
  return Give(press, g.scan, 0);
}

bool MapPadKey(const PadKey& k, const DomKeyDown& e, bool ctrl, bool alt, KeyPress& press) {
  if (alt) return false;  // no Alt+keypad character entry
  // The browser knows the Num Lock state: the key value is the digit, or the editing key.
  bool digit = !ctrl && SingleCharacter(e.key) >= 0;
  if (!digit) {
    const GreyKey* g = FindByCode(GreyKeys, k.grey);
    return g ? MapGreyKey(*g, ctrl, false, press) : false;  // the 5 has no grey twin
  }
  return Give(press, k.scan, uint8_t(k.digit));
}

bool MapCharKey(const CharKey& k, const DomKeyDown& e, bool ctrl, bool alt, KeyPress& press) {
  long typed = SingleCharacter(e.key);
  // A letter key gives the scan code of the letter that the layout puts on it.
  uint8_t scan = k.scan;
  if (typed >= 0 && typed < 128 && std::isalpha(int(typed))) {
    bool shifted;
    UsKeyForChar(uint8_t(typed), scan, shifted);
  }
  if (alt) return BiosMainKey(scan, ModAlt, press);
  if (ctrl) return BiosMainKey(scan, ModCtrl, press);
  if (typed < 0) return BiosMainKey(scan, e.shift ? ModShift : 0, press);  // no layout value
  int ch = UnicodeToCp437(char32_t(typed));
  if (ch < 0) return false;
  return Give(press, scan, uint8_t(ch));
}

}  // namespace

bool MapDomKeyDown(const DomKeyDown& e, KeyPress& press) {
  if (IsModifierCode(e.code) || e.key == "Shift" || e.key == "Control" || e.key == "Alt" ||
      e.key == "AltGraph" || e.key == "Meta")
    return false;
  // A dead key waits for the next key, whose value is the composed character; an input
  // method's key-downs are its own.
  if (e.key == "Dead" || e.key == "Process" || e.key == "Compose") return false;
  if (e.meta) return false;  // the desktop's shortcuts, never the program's
  bool altGr = e.altGraph;
  bool alt = e.alt && !altGr;
  bool ctrl = e.ctrl && !altGr;

  if (const CharKey* k = FindByCode(CharKeys, e.code)) return MapCharKey(*k, e, ctrl, alt, press);
  if (const GreyKey* g = FindByCode(GreyKeys, e.code)) return MapGreyKey(*g, ctrl, alt || altGr, press);
  if (const PadKey* k = FindByCode(PadKeys, e.code)) return MapPadKey(*k, e, ctrl, alt || altGr, press);
  if (e.code.size() >= 2 && e.code[0] == 'F' && e.code.size() <= 3) {
    int n = 0;
    for (size_t i = 1; i < e.code.size(); i++) {
      if (e.code[i] < '0' || e.code[i] > '9') return false;
      n = n * 10 + (e.code[i] - '0');
    }
    if (n < 1 || n > 10) return false;
    uint8_t base = (alt || altGr) ? 0x68 : ctrl ? 0x5E : e.shift ? 0x54 : 0x3B;
    return Give(press, uint8_t(base + n - 1), 0);
  }
  alt = alt || altGr;
  const std::string& c = e.code;
  if (c == "Escape") return alt ? false : Give(press, 0x01, 27);
  if (c == "Backspace") return alt ? false : Give(press, 0x0E, ctrl ? 0x7F : 8);
  if (c == "Tab") return (alt || ctrl) ? false : Give(press, 0x0F, e.shift ? 0 : 9);
  if (c == "Enter" || c == "NumpadEnter") return alt ? false : Give(press, 0x1C, ctrl ? 10 : 13);
  if (alt || ctrl) {
    if (c == "Pause" && ctrl && !alt) return Give(press, 0, 0);  // Ctrl+Break
    return false;
  }
  if (c == "NumpadMultiply") return Give(press, 0x37, '*');
  if (c == "NumpadSubtract") return Give(press, 0x4A, '-');
  if (c == "NumpadAdd") return Give(press, 0x4E, '+');
  if (c == "NumpadDivide") return Give(press, 0x35, '/');
  return false;
}
