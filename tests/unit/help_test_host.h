// A host for in-process tests of the title screen and the help pages: keys are handed out
// one at a time when the program waits for one, and each wait can look at the screen first.
#pragma once
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/font_data.h"
#include "platform/host.h"
#include "platform/pc.h"

struct ScriptedHost : Host {
  std::deque<KeyPress> script;                // keys still to come
  std::function<void()> onWait;               // called at every wait, before the next key
  std::vector<std::pair<int, int>> tones;     // hz, ms
  bool OpenScreen() override { return true; }
  void CloseScreen() override {}
  bool MousePresent() override { return true; }
  void Poll() override {}
  void WaitForKey() override {
    if (onWait) onWait();
    if (script.empty()) Halt(99);  // the program wants more keys than the test gives
    Pc.Keys.push_back(script.front());
    script.pop_front();
  }
  void PointerMoved() override {}
  void Tone(int hz, int ms) override { tones.push_back({hz, ms}); }
  void Delay(int) override {}
};

constexpr KeyPress EscKey{0x01, 27}, EnterKey{0x1C, 13}, DelKey{0x53, 0}, RightKey{0x4D, 0};
inline KeyPress LetterKey(char c) {
  static const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const uint8_t first[] = {0x10, 0x1E, 0x2C};
  char lower = char(c | 0x20);
  for (int r = 0; r < 3; r++)
    if (const char* p = std::strchr(rows[r], lower)) return {uint8_t(first[r] + (p - rows[r])), uint8_t(c)};
  if (c >= '1' && c <= '9') return {uint8_t(0x02 + c - '1'), uint8_t(c)};
  if (c == '0') return {0x0B, '0'};
  if (c == '$') return {0x05, '$'};
  return {0x39, uint8_t(c)};
}

// Reads text cell (column, row) of a page back: the character whose 8 x 14 glyph the cell
// shows in one colour on colour 0, or '?' when no glyph fits. A blank cell reads as ' '.
inline char CellChar(int page, int column, int row, int* colour = nullptr) {
  int ink = -1;
  uint8_t bits[14];
  for (int y = 0; y < 14; y++) {
    bits[y] = 0;
    for (int x = 0; x < 8; x++) {
      uint8_t p = Pc.Pages[page][row * 14 + y][column * 8 + x];
      if (p == 0) continue;
      if (ink >= 0 && p != ink) return '?';
      ink = p;
      bits[y] |= uint8_t(0x80 >> x);
    }
  }
  if (colour) *colour = ink;
  if (ink < 0) return ' ';
  for (int c = 33; c < 127; c++)  // printable ASCII first, then the rest
    if (std::memcmp(Font8x14[c], bits, 14) == 0) return char(c);
  for (int c = 1; c < 256; c++)
    if (std::memcmp(Font8x14[c], bits, 14) == 0) return char(c);
  return '?';
}

// Columns first..last of a text row, as characters.
inline std::string CellText(int page, int row, int first = 0, int last = 79) {
  std::string s;
  for (int c = first; c <= last; c++) s += CellChar(page, c, row);
  return s;
}
