#include "platform/window/key_mapping.h"

namespace {

// Code page 437, 0x80..0xFF, as Unicode.
const uint16_t Cp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Characters that look the same as a code page 437 glyph and are typed for it on Greek or
// technical layouts.
struct Alias {
  uint32_t codePoint;
  uint8_t code;
};
const Alias Aliases[] = {
    {0x03B2, 0xE1},  // Greek beta: the sharp s glyph doubles as beta
    {0x03BC, 0xE6},  // Greek mu: micro sign
    {0x2126, 0xEA},  // ohm sign: Omega
    {0x2302, 0x7F},  // house
};

// The keys that type characters, by position on the US 101-key keyboard.
struct CharKey {
  SDL_Scancode scancode;
  uint8_t scan;
  char lower, upper;
  int ctrl;     // character with Ctrl, -1 when the BIOS gives nothing
  uint8_t alt;  // scan code with Alt (character 0), 0 when the BIOS gives nothing
};
const CharKey CharKeys[] = {
    {SDL_SCANCODE_1, 0x02, '1', '!', -1, 0x78},
    {SDL_SCANCODE_2, 0x03, '2', '@', 0x00, 0x79},
    {SDL_SCANCODE_3, 0x04, '3', '#', -1, 0x7A},
    {SDL_SCANCODE_4, 0x05, '4', '$', -1, 0x7B},
    {SDL_SCANCODE_5, 0x06, '5', '%', -1, 0x7C},
    {SDL_SCANCODE_6, 0x07, '6', '^', 0x1E, 0x7D},
    {SDL_SCANCODE_7, 0x08, '7', '&', -1, 0x7E},
    {SDL_SCANCODE_8, 0x09, '8', '*', -1, 0x7F},
    {SDL_SCANCODE_9, 0x0A, '9', '(', -1, 0x80},
    {SDL_SCANCODE_0, 0x0B, '0', ')', -1, 0x81},
    {SDL_SCANCODE_MINUS, 0x0C, '-', '_', 0x1F, 0x82},
    {SDL_SCANCODE_EQUALS, 0x0D, '=', '+', -1, 0x83},
    {SDL_SCANCODE_Q, 0x10, 'q', 'Q', 0x11, 0x10},
    {SDL_SCANCODE_W, 0x11, 'w', 'W', 0x17, 0x11},
    {SDL_SCANCODE_E, 0x12, 'e', 'E', 0x05, 0x12},
    {SDL_SCANCODE_R, 0x13, 'r', 'R', 0x12, 0x13},
    {SDL_SCANCODE_T, 0x14, 't', 'T', 0x14, 0x14},
    {SDL_SCANCODE_Y, 0x15, 'y', 'Y', 0x19, 0x15},
    {SDL_SCANCODE_U, 0x16, 'u', 'U', 0x15, 0x16},
    {SDL_SCANCODE_I, 0x17, 'i', 'I', 0x09, 0x17},
    {SDL_SCANCODE_O, 0x18, 'o', 'O', 0x0F, 0x18},
    {SDL_SCANCODE_P, 0x19, 'p', 'P', 0x10, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, '[', '{', 0x1B, 0},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, ']', '}', 0x1D, 0},
    {SDL_SCANCODE_A, 0x1E, 'a', 'A', 0x01, 0x1E},
    {SDL_SCANCODE_S, 0x1F, 's', 'S', 0x13, 0x1F},
    {SDL_SCANCODE_D, 0x20, 'd', 'D', 0x04, 0x20},
    {SDL_SCANCODE_F, 0x21, 'f', 'F', 0x06, 0x21},
    {SDL_SCANCODE_G, 0x22, 'g', 'G', 0x07, 0x22},
    {SDL_SCANCODE_H, 0x23, 'h', 'H', 0x08, 0x23},
    {SDL_SCANCODE_J, 0x24, 'j', 'J', 0x0A, 0x24},
    {SDL_SCANCODE_K, 0x25, 'k', 'K', 0x0B, 0x25},
    {SDL_SCANCODE_L, 0x26, 'l', 'L', 0x0C, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27, ';', ':', -1, 0},
    {SDL_SCANCODE_APOSTROPHE, 0x28, '\'', '"', -1, 0},
    {SDL_SCANCODE_GRAVE, 0x29, '`', '~', -1, 0},
    {SDL_SCANCODE_BACKSLASH, 0x2B, '\\', '|', 0x1C, 0},
    {SDL_SCANCODE_NONUSHASH, 0x2B, '\\', '|', 0x1C, 0},
    {SDL_SCANCODE_Z, 0x2C, 'z', 'Z', 0x1A, 0x2C},
    {SDL_SCANCODE_X, 0x2D, 'x', 'X', 0x18, 0x2D},
    {SDL_SCANCODE_C, 0x2E, 'c', 'C', 0x03, 0x2E},
    {SDL_SCANCODE_V, 0x2F, 'v', 'V', 0x16, 0x2F},
    {SDL_SCANCODE_B, 0x30, 'b', 'B', 0x02, 0x30},
    {SDL_SCANCODE_N, 0x31, 'n', 'N', 0x0E, 0x31},
    {SDL_SCANCODE_M, 0x32, 'm', 'M', 0x0D, 0x32},
    {SDL_SCANCODE_COMMA, 0x33, ',', '<', -1, 0},
    {SDL_SCANCODE_PERIOD, 0x34, '.', '>', -1, 0},
    {SDL_SCANCODE_SLASH, 0x35, '/', '?', -1, 0},
    {SDL_SCANCODE_SPACE, 0x39, ' ', ' ', 0x20, 0x39},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, '\\', '|', -1, 0},
};

const CharKey* FindCharKey(SDL_Scancode scancode) {
  for (const CharKey& k : CharKeys)
    if (k.scancode == scancode) return &k;
  return nullptr;
}

// The grey editing and arrow keys: scan code alone, with Ctrl (0: nothing on this service).
struct GreyKey {
  SDL_Scancode scancode;
  uint8_t scan, ctrlScan;
};
const GreyKey GreyKeys[] = {
    {SDL_SCANCODE_HOME, 0x47, 0x77},   {SDL_SCANCODE_UP, 0x48, 0},
    {SDL_SCANCODE_PAGEUP, 0x49, 0x84}, {SDL_SCANCODE_LEFT, 0x4B, 0x73},
    {SDL_SCANCODE_RIGHT, 0x4D, 0x74},  {SDL_SCANCODE_END, 0x4F, 0x75},
    {SDL_SCANCODE_DOWN, 0x50, 0},      {SDL_SCANCODE_PAGEDOWN, 0x51, 0x76},
    {SDL_SCANCODE_INSERT, 0x52, 0},    {SDL_SCANCODE_DELETE, 0x53, 0},
};

// The keypad keys that share their position with a grey key, and their digit.
struct PadKey {
  SDL_Scancode scancode;
  SDL_Scancode grey;  // SDL_SCANCODE_UNKNOWN for the 5
  uint8_t scan;
  char digit;
};
const PadKey PadKeys[] = {
    {SDL_SCANCODE_KP_7, SDL_SCANCODE_HOME, 0x47, '7'},
    {SDL_SCANCODE_KP_8, SDL_SCANCODE_UP, 0x48, '8'},
    {SDL_SCANCODE_KP_9, SDL_SCANCODE_PAGEUP, 0x49, '9'},
    {SDL_SCANCODE_KP_4, SDL_SCANCODE_LEFT, 0x4B, '4'},
    {SDL_SCANCODE_KP_5, SDL_SCANCODE_UNKNOWN, 0x4C, '5'},
    {SDL_SCANCODE_KP_6, SDL_SCANCODE_RIGHT, 0x4D, '6'},
    {SDL_SCANCODE_KP_1, SDL_SCANCODE_END, 0x4F, '1'},
    {SDL_SCANCODE_KP_2, SDL_SCANCODE_DOWN, 0x50, '2'},
    {SDL_SCANCODE_KP_3, SDL_SCANCODE_PAGEDOWN, 0x51, '3'},
    {SDL_SCANCODE_KP_0, SDL_SCANCODE_INSERT, 0x52, '0'},
    {SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_DELETE, 0x53, '.'},
};

KeyDownMeaning Give(uint8_t scan, uint8_t ch, bool eatsText = false) {
  return {KeyRole::Press, {scan, ch}, eatsText};
}
KeyDownMeaning NoKey(bool eatsText = false) { return {KeyRole::Nothing, {0, 0}, eatsText}; }

bool IsModifierKey(SDL_Scancode s) {
  switch (s) {
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK:
    case SDL_SCANCODE_MODE:
      return true;
    default:
      return false;
  }
}

KeyDownMeaning MapGreyKey(const GreyKey& g, bool ctrl, bool alt) {
  if (alt) return NoKey();
  if (ctrl) return g.ctrlScan ? Give(g.ctrlScan, 0) : NoKey();
  return Give(g.scan, 0);
}

KeyDownMeaning MapPadKey(const PadKey& k, uint16_t mod, bool ctrl, bool alt) {
  if (alt) return NoKey(true);  // no Alt+keypad character entry
  bool digits = ((mod & KMOD_NUM) != 0) != ((mod & KMOD_SHIFT) != 0);  // Shift turns Num Lock round
  if (ctrl || !digits) {
    // Whatever text the system still sends for the key (its Num Lock state may differ from
    // the one seen here) is the key's own and dropped.
    for (const GreyKey& g : GreyKeys)
      if (g.scancode == k.grey) {
        KeyDownMeaning m = MapGreyKey(g, ctrl, false);
        m.eatsText = true;
        return m;
      }
    return NoKey(true);  // the 5 has no grey twin
  }
  return Give(k.scan, uint8_t(k.digit), true);
}

KeyDownMeaning MapCharKey(const CharKey& k, SDL_Keycode keycode, bool ctrl, bool alt) {
  if (alt)
    return k.alt ? Give(k.alt, k.scancode == SDL_SCANCODE_SPACE ? 0x20 : 0, true) : NoKey(true);
  if (ctrl) {
    if (k.ctrl < 0) return NoKey(true);
    // Ctrl+letter gives the control code of the letter the layout puts on that key.
    if (keycode >= 'a' && keycode <= 'z' && k.ctrl >= 1 && k.ctrl <= 26)
      return Give(k.scan, uint8_t(keycode - 'a' + 1), true);
    return Give(k.scan, uint8_t(k.ctrl), true);
  }
  return {KeyRole::Text, {k.scan, uint8_t(k.lower)}, false};
}

}  // namespace

int UnicodeToCp437(uint32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return int(cp);
  for (const Alias& a : Aliases)
    if (a.codePoint == cp) return a.code;
  for (int i = 0; i < 128; i++)
    if (Cp437High[i] == cp) return 0x80 + i;
  return -1;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  size_t i = 0, n = text.size();
  while (i < n) {
    uint8_t b = uint8_t(text[i]);
    size_t extra;
    uint32_t cp;
    if (b < 0x80) {
      extra = 0, cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1Fu;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0Fu;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07u;
    } else {
      i++;
      continue;
    }
    size_t j = 1;
    for (; j <= extra && i + j < n && (uint8_t(text[i + j]) & 0xC0) == 0x80; j++)
      cp = cp << 6 | (uint8_t(text[i + j]) & 0x3Fu);
    if (j <= extra) {  // cut short: skip the lead byte
      i++;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

uint8_t UsScanOfChar(uint8_t ch) {
  for (const CharKey& k : CharKeys)
    if (ch && (uint8_t(k.lower) == ch || uint8_t(k.upper) == ch)) return k.scan;
  return 0;
}

KeyDownMeaning MapKeyDown(SDL_Scancode s, SDL_Keycode keycode, uint16_t mod) {
  if (IsModifierKey(s)) return {KeyRole::Ignore, {0, 0}, false};
  if (mod & KMOD_GUI) return NoKey(true);  // the desktop's shortcuts, never the program's
  bool shift = (mod & KMOD_SHIFT) != 0;
  // Right Alt alone (or Mode switch) is AltGr on most layouts: it types characters.
  bool altGr = ((mod & KMOD_RALT) && !(mod & KMOD_LALT)) || (mod & KMOD_MODE);
  bool alt = (mod & KMOD_ALT) && !altGr;
  bool ctrl = (mod & KMOD_CTRL) && !altGr;

  if (const CharKey* k = FindCharKey(s)) {
    if (altGr) return {KeyRole::Text, {k->scan, uint8_t(k->lower)}, false};
    return MapCharKey(*k, keycode, ctrl, alt);
  }
  for (const GreyKey& g : GreyKeys)
    if (g.scancode == s) return MapGreyKey(g, ctrl, alt || altGr);
  for (const PadKey& k : PadKeys)
    if (k.scancode == s) return MapPadKey(k, mod, ctrl, alt || altGr);
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F10) {
    uint8_t n = uint8_t(s - SDL_SCANCODE_F1);
    if (alt || altGr) return Give(uint8_t(0x68 + n), 0);
    if (ctrl) return Give(uint8_t(0x5E + n), 0);
    if (shift) return Give(uint8_t(0x54 + n), 0);
    return Give(uint8_t(0x3B + n), 0);
  }
  alt = alt || altGr;
  switch (s) {
    case SDL_SCANCODE_ESCAPE:
      return alt ? NoKey() : Give(0x01, 27);
    case SDL_SCANCODE_BACKSPACE:
      return alt ? NoKey() : Give(0x0E, ctrl ? 0x7F : 8);
    case SDL_SCANCODE_TAB:
      return (alt || ctrl) ? NoKey() : Give(0x0F, shift ? 0 : 9);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return alt ? NoKey() : Give(0x1C, ctrl ? 10 : 13);
    case SDL_SCANCODE_KP_MULTIPLY:
      return (alt || ctrl) ? NoKey(true) : Give(0x37, '*', true);
    case SDL_SCANCODE_KP_MINUS:
      return (alt || ctrl) ? NoKey(true) : Give(0x4A, '-', true);
    case SDL_SCANCODE_KP_PLUS:
      return (alt || ctrl) ? NoKey(true) : Give(0x4E, '+', true);
    case SDL_SCANCODE_KP_DIVIDE:
      return (alt || ctrl) ? NoKey(true) : Give(0x35, '/', true);
    case SDL_SCANCODE_PAUSE:
      return ctrl ? Give(0, 0) : NoKey();  // Ctrl+Break
    default:
      return NoKey();
  }
}

namespace {

bool Due(uint32_t since, uint32_t now) { return int32_t(now - since) >= int32_t(PairWindowMs); }

void Emit(std::vector<KeyPress>& out, uint8_t scan, uint32_t codePoint) {
  int ch = UnicodeToCp437(codePoint);
  if (ch >= 0) out.push_back({scan, uint8_t(ch)});
}

// A text that found no key-down of its own: the US key that types it, or none.
void EmitLoneText(std::vector<KeyPress>& out, uint32_t codePoint) {
  int ch = UnicodeToCp437(codePoint);
  if (ch >= 0) out.push_back({UsScanOfChar(uint8_t(ch)), uint8_t(ch)});
}

void FlushText(KeyPairing& p, std::vector<KeyPress>& out) {
  if (!p.textWaiting) return;
  p.textWaiting = false;
  EmitLoneText(out, p.text);
}

}  // namespace

void PairKeyDown(KeyPairing& p, SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mod,
                 uint32_t time, std::vector<KeyPress>& out) {
  KeyDownMeaning m = MapKeyDown(scancode, keycode, mod);
  if (m.role == KeyRole::Ignore) return;
  PairExpire(p, time, out);
  // A Text key still waiting gave no text: a dead key, forgotten.
  p.keyWaiting = false;
  p.eating = false;
  if (m.role == KeyRole::Text) {
    if (p.textWaiting) {  // its text came first
      p.textWaiting = false;
      Emit(out, m.press.scan, p.text);
      return;
    }
    p.keyWaiting = true;
    p.key = m.press;
    p.keyTime = time;
    return;
  }
  if (p.textWaiting) {
    if (m.eatsText)
      p.textWaiting = false;  // the text that came first was this key's own
    else
      FlushText(p, out);
  } else if (m.eatsText) {
    p.eating = true;
    p.eatTime = time;
  }
  if (m.role == KeyRole::Press) out.push_back(m.press);
}

void PairText(KeyPairing& p, const std::string& utf8, uint32_t time, std::vector<KeyPress>& out) {
  PairExpire(p, time, out);
  std::vector<uint32_t> chars = DecodeUtf8(utf8);
  if (chars.empty()) return;
  size_t first = 0;
  if (p.eating) {
    p.eating = false;
    first = 1;
  } else if (p.keyWaiting) {
    p.keyWaiting = false;
    Emit(out, p.key.scan, chars[0]);
    first = 1;
  } else if (chars.size() == 1) {
    FlushText(p, out);
    p.textWaiting = true;
    p.text = chars[0];
    p.textTime = time;
    return;
  }
  FlushText(p, out);
  for (size_t i = first; i < chars.size(); i++) EmitLoneText(out, chars[i]);
}

void PairExpire(KeyPairing& p, uint32_t now, std::vector<KeyPress>& out) {
  if (p.keyWaiting && Due(p.keyTime, now)) p.keyWaiting = false;
  if (p.eating && Due(p.eatTime, now)) p.eating = false;
  if (p.textWaiting && Due(p.textTime, now)) FlushText(p, out);
}

bool PairBusy(const KeyPairing& p) { return p.keyWaiting || p.textWaiting || p.eating; }

uint32_t PairDeadline(const KeyPairing& p) {
  uint32_t deadline = 0;
  bool any = false;
  auto consider = [&](bool waiting, uint32_t since) {
    if (!waiting) return;
    uint32_t d = since + PairWindowMs;
    if (!any || int32_t(d - deadline) < 0) deadline = d;
    any = true;
  };
  consider(p.keyWaiting, p.keyTime);
  consider(p.textWaiting, p.textTime);
  consider(p.eating, p.eatTime);
  return deadline;
}

void PairReset(KeyPairing& p) { p = KeyPairing{}; }
