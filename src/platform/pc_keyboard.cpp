#include "platform/pc_keyboard.h"

#include <iterator>

namespace {

struct MainKey {
  uint8_t scan;
  uint8_t normal, shifted;
};

constexpr MainKey MainKeys[] = {
    {0x01, 27, 27},     {0x02, '1', '!'},   {0x03, '2', '@'},   {0x04, '3', '#'},
    {0x05, '4', '$'},   {0x06, '5', '%'},   {0x07, '6', '^'},   {0x08, '7', '&'},
    {0x09, '8', '*'},   {0x0A, '9', '('},   {0x0B, '0', ')'},   {0x0C, '-', '_'},
    {0x0D, '=', '+'},   {0x0E, 8, 8},       {0x0F, 9, 0},       {0x10, 'q', 'Q'},
    {0x11, 'w', 'W'},   {0x12, 'e', 'E'},   {0x13, 'r', 'R'},   {0x14, 't', 'T'},
    {0x15, 'y', 'Y'},   {0x16, 'u', 'U'},   {0x17, 'i', 'I'},   {0x18, 'o', 'O'},
    {0x19, 'p', 'P'},   {0x1A, '[', '{'},   {0x1B, ']', '}'},   {0x1C, 13, 13},
    {0x1E, 'a', 'A'},   {0x1F, 's', 'S'},   {0x20, 'd', 'D'},   {0x21, 'f', 'F'},
    {0x22, 'g', 'G'},   {0x23, 'h', 'H'},   {0x24, 'j', 'J'},   {0x25, 'k', 'K'},
    {0x26, 'l', 'L'},   {0x27, ';', ':'},   {0x28, '\'', '"'},  {0x29, '`', '~'},
    {0x2B, '\\', '|'},  {0x2C, 'z', 'Z'},   {0x2D, 'x', 'X'},   {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'},   {0x30, 'b', 'B'},   {0x31, 'n', 'N'},   {0x32, 'm', 'M'},
    {0x33, ',', '<'},   {0x34, '.', '>'},   {0x35, '/', '?'},   {0x39, ' ', ' '},
    {0x56, '\\', '|'},  // the extra key of 102-key keyboards
};

const MainKey* FindMain(uint8_t scan) {
  for (const MainKey& k : MainKeys)
    if (k.scan == scan) return &k;
  return nullptr;
}

struct NamedKey {
  std::string_view name;
  uint8_t scan;
  uint8_t ch;
  uint8_t ctrlScan;  // 0: the BIOS stores nothing for Ctrl with this key
};

const NamedKey NamedKeys[] = {
    {"Home", 0x47, 0, 0x77}, {"Up", 0x48, 0, 0},       {"PgUp", 0x49, 0, 0x84},
    {"Left", 0x4B, 0, 0x73}, {"Right", 0x4D, 0, 0x74}, {"End", 0x4F, 0, 0x75},
    {"Down", 0x50, 0, 0},    {"PgDn", 0x51, 0, 0x76},  {"Ins", 0x52, 0, 0},
    {"Del", 0x53, 0, 0},     {"KP7", 0x47, '7', 0x77}, {"KP8", 0x48, '8', 0},
    {"KP9", 0x49, '9', 0x84}, {"KP4", 0x4B, '4', 0x73}, {"KP5", 0x4C, '5', 0},
    {"KP6", 0x4D, '6', 0x74}, {"KP1", 0x4F, '1', 0x75}, {"KP2", 0x50, '2', 0},
    {"KP3", 0x51, '3', 0x76}, {"KP0", 0x52, '0', 0},    {"KPDot", 0x53, '.', 0},
};

// The key of each ASCII character, the first in MainKeys that types it (0: none), and
// whether that takes Shift.
struct CharKeyTable {
  uint8_t scan[128];
  bool shifted[128];
  constexpr CharKeyTable() : scan(), shifted() {
    for (int c = 126; c >= 32; c--)
      for (int i = int(std::size(MainKeys)) - 1; i >= 0; i--) {
        const MainKey& k = MainKeys[i];
        if (k.normal == c || k.shifted == c) scan[c] = k.scan, shifted[c] = k.normal != c;
      }
  }
};
constexpr CharKeyTable CharKeys;

}  // namespace

bool UsKeyForChar(uint8_t c, uint8_t& scan, bool& shifted) {
  if (c < 32 || c > 126 || CharKeys.scan[c] == 0) return false;
  scan = CharKeys.scan[c];
  shifted = CharKeys.shifted[c];
  return true;
}

bool BiosMainKey(uint8_t scan, int modifiers, KeyPress& key) {
  const MainKey* k = FindMain(scan);
  if (!k) return false;
  key.scan = scan;
  if (modifiers & ModAlt) {
    // Alt gives no character, with letters, the digit row (scan codes of its own) and
    // Space only; service 0 reports no other Alt key.
    bool letter = k->normal >= 'a' && k->normal <= 'z';
    if (scan >= 0x02 && scan <= 0x0D) key.scan = uint8_t(0x78 + (scan - 0x02));
    else if (!letter && scan != 0x39) return false;
    key.ch = scan == 0x39 ? ' ' : 0;
    return true;
  }
  if (modifiers & ModCtrl) {
    uint8_t base = k->normal;
    if (base >= 'a' && base <= 'z') {
      key.ch = uint8_t(base - 'a' + 1);
    } else if (scan == 0x1C) {
      key.ch = 10;
    } else if (scan == 0x0E) {
      key.ch = 0x7F;
    } else if (scan == 0x1A || scan == 0x2B || scan == 0x1B) {
      key.ch = uint8_t(scan == 0x1A ? 27 : scan == 0x2B ? 28 : 29);
    } else if (scan == 0x01 || scan == 0x39) {
      key.ch = k->normal;
    } else if (scan == 0x07) {
      key.ch = 30;
    } else if (scan == 0x0C) {
      key.ch = 31;
    } else if (scan == 0x03) {
      key.ch = 0;
    } else {
      return false;
    }
    return true;
  }
  key.ch = (modifiers & ModShift) ? k->shifted : k->normal;
  if (scan == 0x0F && (modifiers & ModShift)) key.ch = 0;
  return true;
}

bool BiosNamedKey(std::string_view name, int modifiers, KeyPress& key) {
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    for (size_t i = 1; i < name.size(); i++) {
      if (name[i] < '0' || name[i] > '9') return false;
      n = n * 10 + (name[i] - '0');
    }
    if (n < 1 || n > 10) return false;
    uint8_t base = (modifiers & ModAlt)    ? 0x68
                   : (modifiers & ModCtrl) ? 0x5E
                   : (modifiers & ModShift) ? 0x54
                                            : 0x3B;
    key = {uint8_t(base + n - 1), 0};
    return true;
  }
  for (const NamedKey& k : NamedKeys) {
    if (name != k.name) continue;
    if (modifiers & ModAlt) {
      key = {0, 0};  // nothing stored
      return true;
    }
    if (modifiers & ModCtrl) {
      key = {k.ctrlScan, 0};  // a scan code of 0: nothing stored
      return true;
    }
    // Shift with a keypad key turns Num Lock's digit back into the editing key.
    key = {k.scan, (modifiers & ModShift) ? uint8_t(0) : k.ch};
    return true;
  }
  return false;
}
