// Reading texts back from snaps: 8 x 8 default-font text drawn by the program, and the help
// pages' 8 x 14 text cells.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "platform/font_data.h"
#include "support/headless_run.h"

// True when the snap shows `text` in the 8 x 8 font at (x, y): every glyph pixel in `ink`,
// every other pixel of each cell in `paper`.
inline bool ShowsText8(const Snap& snap, int x, int y, const std::string& text, uint32_t ink,
                       uint32_t paper) {
  for (size_t i = 0; i < text.size(); i++)
    for (int row = 0; row < 8; row++)
      for (int col = 0; col < 8; col++) {
        bool set = Font8x8[uint8_t(text[i])][row] & (0x80 >> col);
        if (snap.at(x + 8 * int(i) + col, y + row) != (set ? ink : paper)) return false;
      }
  return true;
}

// Pixels of colour `rgb` inside the rectangle (x1, y1) to (x2, y2), both corners included.
inline int CountColour(const Snap& snap, int x1, int y1, int x2, int y2, uint32_t rgb) {
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) n += snap.at(x, y) == rgb;
  return n;
}

// Text cell (column, row) of a help page: the character whose 8 x 14 glyph it shows on the
// blue of colour 0, '?' when none fits or the cell has more than one ink; ' ' when blank.
inline char HelpCell(const Snap& snap, int column, int row, uint32_t* ink = nullptr) {
  uint8_t bits[14] = {};
  uint32_t seen = 0;
  bool any = false;
  for (int y = 0; y < 14; y++)
    for (int x = 0; x < 8; x++) {
      uint32_t p = snap.at(column * 8 + x, row * 14 + y);
      if (p == Rgb::Blue) continue;
      if (any && p != seen) return '?';
      seen = p;
      any = true;
      bits[y] |= uint8_t(0x80 >> x);
    }
  if (!any) return ' ';
  if (ink) *ink = seen;
  for (int c = 33; c < 127; c++)
    if (std::memcmp(Font8x14[c], bits, 14) == 0) return char(c);
  for (int c = 1; c < 256; c++)
    if (std::memcmp(Font8x14[c], bits, 14) == 0) return char(c);
  return '?';
}

inline std::string HelpRow(const Snap& snap, int row, int first = 0, int last = 79) {
  std::string s;
  for (int c = first; c <= last; c++) s += HelpCell(snap, c, row);
  return s;
}

// The page text inside the frame, rows 4..21, trailing blanks dropped.
inline std::vector<std::string> HelpText(const Snap& snap) {
  std::vector<std::string> rows;
  for (int row = 4; row <= 21; row++) {
    std::string s = HelpRow(snap, row, 20, 61);
    s.erase(s.find_last_not_of(' ') + 1);
    rows.push_back(s);
  }
  return rows;
}

// The first row of a help page's text: the page's heading.
inline std::string HelpHeading(const Snap& snap) { return HelpText(snap)[0]; }

// The tones of the sound log as (hz, ms) pairs.
inline std::vector<std::pair<int, int>> Tones(const HeadlessRun& run) {
  std::vector<std::pair<int, int>> t;
  for (const RecordedTone& tone : run.tones) t.push_back({tone.hz, tone.ms});
  return t;
}

// Cue sequences as the sound log shows them.
inline std::vector<std::pair<int, int>> Cues(std::initializer_list<int> cues) {
  std::vector<std::pair<int, int>> t;
  for (int cue : cues) {
    if (cue == 0) t.insert(t.end(), {{262, 100}, {392, 100}});
    if (cue == 1) t.insert(t.end(), {{392, 100}, {262, 100}});
  }
  return t;
}
