#include "platform/window/key_mapping.h"

#include "platform/code_page_437.h"
#include "platform/pc_keyboard.h"

namespace {

// The keys that type characters, by position on the US 101-key keyboard.
struct CharKey {
  SDL_Scancode scancode;
  uint8_t scan;  // what the BIOS gives with Shift, Ctrl and Alt is the PC keyboard's
};
const CharKey CharKeys[] = {
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
};

const CharKey* FindCharKey(SDL_Scancode scancode) {
  for (const CharKey& k : CharKeys)
    if (k.scancode == scancode) return &k;
  return nullptr;
}

// The scan code a character key reports, from the character the layout puts on it unshifted
// (SDL's keycode). The menu commands go by scan code, so a letter key gives the scan code of
// its letter on the US keyboard: the key labelled A is A on every layout, and on the US layout
// every key keeps its own. A key standing where the US keyboard has a letter but typing none
// must not pass for that letter: it gives the US key of its character, or no scan code (0) for
// an accented Latin letter or a symbol the US keyboard lacks. Only a letter of another script
// (Greek, Cyrillic, ...) keeps the place, as those layouts have no A to Z of their own. Every
// other key keeps its position, as the PC keyboard reports it: the digit row, whatever a layout
// types on it without Shift, stays the digits' keys.
uint8_t LayoutScan(const CharKey& k, SDL_Keycode keycode) {
  uint8_t scan = 0;
  bool shifted;
  if (keycode >= 'a' && keycode <= 'z') {
    UsKeyForChar(uint8_t(keycode), scan, shifted);
    return scan;
  }
  KeyPress us{};
  BiosMainKey(k.scan, 0, us);
  if (us.ch < 'a' || us.ch > 'z') return k.scan;
  if (keycode > ' ' && keycode < 0x7F && UsKeyForChar(uint8_t(keycode), scan, shifted))
    return scan;
  bool otherScript = keycode >= 0x370 && !(keycode & SDLK_SCANCODE_MASK);
  return otherScript ? k.scan : 0;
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

// A character key by its scan code, as the US layout types it unshifted; the text event gives
// the real character.
KeyDownMeaning UsText(uint8_t scan);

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

KeyDownMeaning UsText(uint8_t scan) {
  KeyPress key{scan, 0};
  BiosMainKey(scan, 0, key);
  return {KeyRole::Text, key, false};
}

KeyDownMeaning MapCharKey(uint8_t scan, bool ctrl, bool alt) {
  KeyPress key{};
  if (alt) return BiosMainKey(scan, ModAlt, key) ? Give(key.scan, key.ch, true) : NoKey(true);
  if (ctrl) return BiosMainKey(scan, ModCtrl, key) ? Give(key.scan, key.ch, true) : NoKey(true);
  return UsText(scan);
}

}  // namespace

KeyDownMeaning MapKeyDown(SDL_Scancode s, SDL_Keycode keycode, uint16_t mod) {
  if (IsModifierKey(s)) return {KeyRole::Ignore, {0, 0}, false};
  if (mod & KMOD_GUI) return NoKey(true);  // the desktop's shortcuts, never the program's
  bool shift = (mod & KMOD_SHIFT) != 0;
  // Right Alt alone (or Mode switch) is AltGr on most layouts: it types characters.
  bool altGr = ((mod & KMOD_RALT) && !(mod & KMOD_LALT)) || (mod & KMOD_MODE);
  bool alt = (mod & KMOD_ALT) && !altGr;
  bool ctrl = (mod & KMOD_CTRL) && !altGr;

  if (const CharKey* k = FindCharKey(s)) {
    uint8_t scan = LayoutScan(*k, keycode);
    if (altGr) return UsText(scan);
    return MapCharKey(scan, ctrl, alt);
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
  if (ch < 0) return;
  uint8_t scan = 0;
  bool shifted;
  if (!UsKeyForChar(uint8_t(ch), scan, shifted)) scan = 0;
  out.push_back({scan, uint8_t(ch)});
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
  std::vector<char32_t> chars = DecodeUtf8(utf8);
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
