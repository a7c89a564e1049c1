// Keys and a host for the in-process tests of the dialogs: keys are pre-loaded into the
// keyboard buffer; a read from an empty buffer stops the program (Halt 99), so a test can
// look at the screen in the middle of an entry. Tones are recorded.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/pc.h"
#include "support/recording_host.h"

struct StoppingHost : RecordingHost {
  void WaitForKey() override { Halt(99); }
};

// Installs a StoppingHost over a power-on PC for the life of a test.
struct StoppingHostScope {
  StoppingHost host;
  StoppingHostScope() {
    ResetPc();
    TheHost = &host;
  }
  ~StoppingHostScope() { TheHost = nullptr; }
};

namespace Key {
constexpr KeyPress Enter{0x1C, 13}, Esc{0x01, 27}, Backspace{0x0E, 8}, Tab{0x0F, 9},
    Up{0x48, 0}, Down{0x50, 0}, Left{0x4B, 0}, Right{0x4D, 0}, Home{0x47, 0}, End{0x4F, 0},
    PgUp{0x49, 0}, PgDn{0x51, 0}, Ins{0x52, 0}, Del{0x53, 0}, F1{0x3B, 0}, F10{0x44, 0},
    CtrlA{0x1E, 1}, CtrlEnter{0x1C, 10}, Keypad8{0x48, '8'}, Keypad4{0x4B, '4'},
    Keypad6{0x4D, '6'}, Keypad2{0x50, '2'}, AltX{0x2D, 0};
}  // namespace Key

// A typed character with its US-layout scan code (the editor looks only at the character).
inline KeyPress Typed(char c) {
  static const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const uint8_t first[] = {0x10, 0x1E, 0x2C};
  char lower = char(c | 0x20);
  for (int r = 0; r < 3; r++)
    if (const char* p = std::strchr(rows[r], lower); p && *p) return {uint8_t(first[r] + (p - rows[r])), uint8_t(c)};
  if (c >= '1' && c <= '9') return {uint8_t(0x02 + c - '1'), uint8_t(c)};
  if (c == '0') return {0x0B, '0'};
  if (c == ' ') return {0x39, ' '};
  if (c == '-') return {0x0C, '-'};
  if (c == '+') return {0x0D, '+'};
  if (c == '$') return {0x05, '$'};
  if (c == '.') return {0x34, '.'};
  return {0x00, uint8_t(c)};
}

inline std::vector<KeyPress> TypedText(const std::string& text) {
  std::vector<KeyPress> keys;
  for (char c : text) keys.push_back(Typed(c));
  return keys;
}

inline void LoadKeys(const std::vector<KeyPress>& keys) {
  for (const KeyPress& k : keys) Pc.Keys.push_back(k);
}

// How many times cue 1 (392 Hz then 262 Hz, 100 ms each) sounded; -1 when the tones
// were anything else.
template <typename Tones>
int RefusalCues(const Tones& tones) {
  if (tones.size() % 2 != 0) return -1;
  for (size_t i = 0; i < tones.size(); i += 2)
    if (tones[i].hz != 392 || tones[i + 1].hz != 262 || tones[i].ms != 100 ||
        tones[i + 1].ms != 100)
      return -1;
  return int(tones.size() / 2);
}
