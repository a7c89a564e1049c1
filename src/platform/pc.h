// The emulated PC: what the program's graphics library, mouse driver, keyboard BIOS and
// video BIOS keep between calls. One global record, read by the hosts to show the picture;
// input reaches it through input.h.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 350;

struct KeyPress {
  uint8_t scan;  // IBM PC scan code as interrupt 16h service 0 gives it
  uint8_t ch;    // code page 437 character, 0 for keys without one
};

struct MouseButtonLog {
  uint16_t pressCount, releaseCount;
  uint16_t pressX, pressY, releaseX, releaseY;
};

struct EmulatedPc {
  // Video: two pages of 4-bit pixels, the palette (EGA colour values 0..63), the page shown.
  uint8_t Pages[2][ScreenHeight][ScreenWidth];
  uint8_t Palette[16];
  int DisplayedPage;
  bool GraphicsMode;  // false: text mode (before initgraph, after closegraph)

  // Mouse driver.
  bool MouseInstalled;  // set by the host's answer at reset
  int MouseX, MouseY;
  int MinX, MaxX, MinY, MaxY;
  uint16_t Buttons;  // as the driver reports them: bit 0 left, bit 1 right, bit 2 middle
  int PointerCounter;  // 0 shown, below 0 hidden
  uint16_t ScreenMask[16], CursorMask[16];
  uint64_t ShapeWrites;  // counts the changes of the masks and the hot spot
  int HotX, HotY;
  MouseButtonLog ButtonLog[3];
  // Keyboard BIOS buffer.
  std::deque<KeyPress> Keys;

  // Bumped by everything that changes what the monitor shows; hosts present on change.
  uint64_t PictureVersion;

  // Rectangles of page 0 the program keeps a picture of (empty when x1 > x2; the diagram
  // area, the legends), each with the count of drawings that may have reached it: while the
  // count stays, so do its pixels.
  struct PageWatch {
    int x1, y1, x2, y2;
    uint64_t writes;
  } Watches[2];
};

extern EmulatedPc Pc;

// A drawing on page 0 that may reach the rectangle (screen coordinates, inclusive).
inline void NotePageDrawing(int x1, int y1, int x2, int y2) {
  for (EmulatedPc::PageWatch& w : Pc.Watches)
    if (x1 <= w.x2 && x2 >= w.x1 && y1 <= w.y2 && y2 >= w.y1) w.writes++;
}

// Puts the whole PC into its power-on state (EGA default palette, empty buffers).
void ResetPc();

// Ends the program from anywhere with this exit status (the host's main catches it).
struct ProgramHalt {
  int status;
};
[[noreturn]] void Halt(int status);

// Gives the current host the title for its window (or page).
void ShowHostTitle(const std::string& title);

// The EGA's power-on palette value of an entry (setbkcolor uses it).
uint8_t DefaultPaletteValue(int entry);

// The RGB colour the monitor shows for an EGA colour value 0..63.
uint32_t EgaRgb(uint8_t value);

// The picture the monitor shows now, as 0xRRGGBB pixels (ScreenWidth x ScreenHeight):
// the displayed page through the palette, with the pointer when it is visible; black in
// text mode.
void ComposePicture(uint32_t* rgb);
