// Scripts and snap readers for end-to-end runs of the working screen.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/font_data.h"
#include "support/headless_run.h"

// The title screen's question comes first; any key but Y, H or Esc goes on to the working
// screen. Every working-screen script starts here, so that this is the one place to change.
inline std::string WorkingScreenScript(const std::string& body) { return "key n\n" + body; }

// Ends a run from wherever it stands: the quit request asks the Exit question, answered Y.
inline const std::string QuitYes = "close\nkey y\n";

// A place to leave the pointer while a snap is taken: right of the menu panel, on nothing.
inline const std::string Park = "move 625 180\n";

// The point the arrow keys put the pointer on, inside square (column, row).
inline std::string MoveTo(int column, int row) {
  return "move " + std::to_string(column * 19 - 8) + " " + std::to_string(row * 16 - 1) + "\n";
}

struct Rect {
  int x1, y1, x2, y2;
};

// The 18 x 15 interior of a square, inside its yellow lines.
inline Rect Interior(int column, int row) {
  return {(column - 1) * 19 + 2, (row - 1) * 16 + 2, column * 19, row * 16};
}
// The square's origin: every element of a square is placed from it.
inline int OriginX(int column) { return column * 19 - 16; }
inline int OriginY(int row) { return row * 16 - 13; }

inline std::set<uint32_t> ColoursIn(const Snap& snap, Rect r) {
  std::set<uint32_t> colours;
  for (int y = r.y1; y <= r.y2; y++)
    for (int x = r.x1; x <= r.x2; x++) colours.insert(snap.at(x, y));
  return colours;
}
inline std::set<uint32_t> Colours(std::initializer_list<uint32_t> c) { return c; }

// True when the 8 x 8 glyphs of text stand at (x, y) in colour ink: every glyph pixel in ink,
// every other pixel of the cells in some other colour.
inline bool TextShown(const Snap& snap, int x, int y, const std::string& text, uint32_t ink) {
  for (size_t i = 0; i < text.size(); i++)
    for (int j = 0; j < 8; j++)
      for (int k = 0; k < 8; k++) {
        const int px = x + int(i) * 8 + k;
        if (px > 639) continue;
        const bool on = Font8x8[uint8_t(text[i])][j] & (0x80 >> k);
        if ((snap.at(px, y + j) == ink) != on) return false;
      }
  return true;
}

// The letter shown in a square's letter cell, light cyan on light gray.
inline bool LetterShown(const Snap& snap, int column, int row, uint8_t letter) {
  return TextShown(snap, OriginX(column) + 4, OriginY(row) + 6, std::string(1, char(letter)),
                   Rgb::LightCyan) &&
         ColoursIn(snap, {OriginX(column) + 4, OriginY(row) + 6, OriginX(column) + 11,
                          OriginY(row) + 13})
             .count(Rgb::LightGray) == 1;
}
inline bool LetterCellBlank(const Snap& snap, int column, int row) {
  return ColoursIn(snap, {OriginX(column) + 4, OriginY(row) + 6, OriginX(column) + 11,
                          OriginY(row) + 13}) == Colours({Rgb::LightGray});
}
// A clue number shows as light cyan strokes above the letter cell.
inline bool NumberShown(const Snap& snap, int column, int row) {
  return ColoursIn(snap, {OriginX(column) - 1, OriginY(row) - 1, OriginX(column) + 16,
                          OriginY(row) + 5})
      .count(Rgb::LightCyan);
}
inline bool MarkerShown(const Snap& snap, int column, int row) {
  return ColoursIn(snap, {OriginX(column) + 14, OriginY(row), OriginX(column) + 16,
                          OriginY(row) + 2}) == Colours({Rgb::LightRed});
}
inline bool OpenEmpty(const Snap& snap, int column, int row) {
  return ColoursIn(snap, Interior(column, row)) == Colours({Rgb::LightGray});
}
inline bool Filled(const Snap& snap, int column, int row) {
  return ColoursIn(snap, Interior(column, row)) == Colours({Rgb::LightCyan, Rgb::Blue});
}

// The three pointer shapes: 'o' shows colour 15 (bright red on the working screen),
// '#' colour 0 (blue, the background), '.' and 'x' the screen.
struct PointerPicture {
  int hotX, hotY;
  const char* rows[16];
};
inline const PointerPicture ArrowPicture = {
    1, 0, {"##..............", "#o#.............", "#oo#............", "#ooo#...........",
           "#oooo#..........", "#ooooo#.........", "#oooooo#........", "#ooooooo#.......",
           "#oooooooo#......", "#ooooooooo#.....", "#oooooooooo#....", "#oo##ooo##oo#...",
           "#o#..#oo#.###...", "##...#oo#.......", "......#oo#......", ".......##......."}};
inline const PointerPicture SlantHandPicture = {
    0, 0, {".oo.............", "o##o............", ".o##o...........", "..o##o..........",
           "...o##o......oo.", "....o##o....o##o", "....oo##o..o##o.", "...o##o##o.o##o.",
           "..o#o##o##o###o.", "..o##o##o#####o.", ".o#o##o##o####o.", ".o##o##o#######o",
           "..o##o#########o", "...o###########o", "....oo########o.", "......oooooooo.."}};
inline const PointerPicture UpHandPicture = {
    5, 0, {"................", "....oo..........", "...o##o.........", "...o##o.........",
           "...o##o.........", "...o##oxx.xx....", "...o##o##o##oxx.", "...o##o##o##o##o",
           ".ooo##o##o##o##o", "o##o##o##o##o##o", "o##o###########o", "o##############o",
           "o##############o", "o##############o", ".o############o.", "..oooooooooooo.."}};

// True when the pointer with that picture stands with its hot spot at (x, y).
inline bool PointerShown(const Snap& snap, const PointerPicture& p, int x, int y) {
  for (int j = 0; j < 16; j++)
    for (int i = 0; i < 16; i++) {
      const int px = x - p.hotX + i, py = y - p.hotY + j;
      if (px < 0 || px > 639 || py < 0 || py > 349) continue;
      const char c = p.rows[j][i];
      if (c == 'o' && snap.at(px, py) != Rgb::BrightRed) return false;
      if (c == '#' && snap.at(px, py) != Rgb::Blue) return false;
    }
  return true;
}
