#include "dialogs/help_screens.h"

#include "devices/mouse_keyboard.h"
#include "platform/video_bios.h"

namespace {

constexpr uint8_t HelpPage = 1;
constexpr uint8_t TitleColour = 15;
constexpr uint8_t TextColour = 10;
constexpr uint8_t FooterColour = 12;
constexpr uint8_t FrameColumn = 19;
constexpr uint8_t TextColumn = 20;
constexpr uint8_t EscChar = 27;

struct HelpLine {
  uint8_t row;
  const char* text;
};

const HelpLine MouseLines[] = {
    {4, "     GENERAL MOUSE ASSISTANCE:"},
    {6, "Click left button on menu to select."},
    {7, "Click left button on diagram to "},
    {8, "  fill or clear squares."},
    {9, "Click right button on diagram to "},
    {10, "  enter a square number."},
    {11, "Click both left and right buttons"},
    {12, "  (or middle button, if you have one)."},
    {13, "  to mark square for moving."},
};

const HelpLine FileLines[] = {
    {4, "TO RETRIEVE A PUZZLE FILE:"},
    {5, " Enter file name (& path). Press ENTER."},
    {6, " File not in right form will be rejected."},
    {8, "TO SAVE A PUZZLE:"},
    {9, " Type a proper dos file name (and"},
    {10, " path) and press return."},
};

const HelpLine DimensionLines[] = {
    {4, "CHANGE PUZZLE DIMENSIONS :"},
    {5, "  The puzzle diagram expands to maximum"},
    {6, "  size (23 by 21), and the dimensions"},
    {7, "  can now be reset."},
    {11, "  Click any mouse button, and the"},
    {12, "  new dimensions will be displayed"},
    {13, "  and saved."},
    {14, "  Make sure all data have been moved"},
    {15, "  within the new dimensions, else some"},
    {16, "  data may be lost."},
};

const HelpLine ClearLines[] = {
    {4, "TO CLEAR PUZZLE DIAGRAM:"},
    {5, "  Clear diagram : remove all data."},
    {6, "     Display blank diagram."},
    {7, "  Clear letters : remove letters."},
    {8, "     Blank letters only."},
    {9, "  Clear fills : blank filled squares."},
    {10, "     Only filled squares cleared."},
    {11, "  Clear marks : any squares marked for"},
    {12, "     moving are cleared."},
    {13, "  Clear numbers : numbers on any squares"},
    {14, "     are cleared."},
};

const HelpLine RedrawLines[] = {
    {4, "TO REDRAW THE DIAGRAM:"},
    {5, "    In case of any irregularity in the"},
    {6, "    diagram or any spurious graphics,"},
    {7, "    use the Redraw facility to clear"},
    {8, "    and re-display the puzzle."},
};

const HelpLine RestartLines[] = {
    {4, "TO CLEAR AND RESTART PROGRAM:"},
    {5, "  Restart option will clear all data,"},
    {6, "  and start the program from scratch."},
};

const HelpLine MoveAllLines[] = {
    {4, "MOVE DATA IN ALL SQUARES:"},
    {5, "  A short menu is shown of arrows:"},
    {6, "   \x18 \x19 \x1A \x1B"},
    {7, "  All data entered in the puzzle will"},
    {8, "  be moved in the direction of the arrow."},
    {9, "  You will be warned if any data will"},
    {10, "  move off the screen and be lost."},
};

const HelpLine MoveMarkedLines[] = {
    {4, "MOVE DATA IN MARKED SQUARES:"},
    {5, "  A short menu is shown of arrows:"},
    {6, "   \x18 \x19 \x1A \x1B"},
    {7, "  Only data in marked squares will"},
    {8, "  be moved in the direction of the arrow."},
    {9, "  You will be warned if any data will"},
    {10, "  move off the screen and be lost."},
};

const HelpLine PrintLines[] = {
    {4, "PRINT PUZZLE: "},
    {5, "The puzzle in its current state will"},
    {6, "be printed. Almost any IBM- or Epson-"},
    {7, "compatible printer will work. Results"},
    {8, "on other printers are not predictable."},
    {9, "Graphics are not used, but letter"},
    {10, "sizes are changed.  It is recommended"},
    {11, "that the printer is set to 12 pitch"},
    {12, "(96 character page width)."},
};

const HelpLine ExitLines[] = {
    {4, "EXIT : Quit program without saving."},
};

const HelpLine KeyLines[] = {
    {4, "KEYS FOR SOLVING:"},
    {5, "  Ctrl+Z : undo the last change."},
    {6, "  Ctrl+Y : redo what was undone."},
    {7, "  F1 : this page."},
    {8, "  F2 : check the clue numbers. Numbers"},
    {9, "     that cannot be right show red,"},
    {10, "     squares missing one a red corner."},
    {11, "  F3 : symmetry: none, 180-degree turn,"},
    {12, "     left-right or up-down mirror."},
    {13, "     Open squares opposite a filled one"},
    {14, "     are shaded as implied black."},
    {15, "  F4 : typing: one square, across, down."},
    {16, "     The pointer moves on after a letter;"},
    {17, "     Backspace steps back and erases."},
    {18, "  F7 : check against the solution."},
    {19, "  F8 : reveal the square; Shift+F8 the"},
    {20, "     whole pattern of black squares."},
    {21, "  F9 : clue panel of a published puzzle."},
};

// The lines of one page.
struct HelpText {
  const HelpLine* lines = nullptr;
  size_t count = 0;
};

template <size_t N>
constexpr HelpText Text(const HelpLine (&lines)[N]) {
  return {lines, N};
}

// The text of one page; menu items that share a subject share a page, and numbers
// without a page leave the frame empty.
HelpText PageText(uint8_t page) {
  switch (page) {
    case 0: return Text(MouseLines);
    case 1:
    case 9: return Text(FileLines);
    case 2: return Text(DimensionLines);
    case 3:
    case 4:
    case 5:
    case 6:
    case 12: return Text(ClearLines);
    case 7: return Text(RedrawLines);
    case 8: return Text(RestartLines);
    case 10: return Text(MoveAllLines);
    case 11: return Text(MoveMarkedLines);
    case 13: return Text(PrintLines);
    case 14: return Text(ExitLines);
    default: return {};
  }
}

// One page with its text in the double-lined frame; 255 after ESC, else 1. The frame's
// blank inside wipes whatever an earlier page left there; each row inside is written once,
// the frame's cells with the text's over them (the lines' rows are inside the frame).
uint8_t ShowPage(HelpText text) {
  // The page is shown first, so the user watches it being written.
  SetVideoPage(HelpPage);
  BiosWriteString(32, 2, HelpPage, "PLORIN HELP SCREEN", TitleColour);
  BiosWriteString(FrameColumn, 3, HelpPage, "\xC9" + std::string(42, '\xCD') + "\xBB", TextColour);
  const std::string side = "\xBA" + std::string(42, ' ') + "\xBA";
  for (uint8_t row = 4; row <= 21; row++) {
    std::string cells = side;
    for (size_t i = 0; i < text.count; i++) {
      if (text.lines[i].row != row) continue;
      const std::string line = text.lines[i].text;
      const size_t at = TextColumn - FrameColumn;
      if (cells.size() < at + line.size()) cells.resize(at + line.size());
      cells.replace(at, line.size(), line);
    }
    BiosWriteString(FrameColumn, row, HelpPage, cells, TextColour);
  }
  BiosWriteString(FrameColumn, 22, HelpPage, "\xC8" + std::string(42, '\xCD') + "\xBC", TextColour);
  BiosWriteString(1, 24, HelpPage, "Press any key to proceed. Press ESC to quit help.", FooterColour);
  // A quit request closes the page as ESC does; the caller then takes the request.
  const uint8_t result = (WaitForKeyOrQuit() || ReadChar() == EscChar) ? 255 : 1;
  SetVideoPage(0);
  return result;
}

}  // namespace

void SetVideoPage(uint8_t page) { BiosSelectPage(page); }

void BiosSetCursor(uint8_t column, uint8_t row, uint8_t page) { BiosCursor(page, row, column); }

void BiosWriteChar(uint8_t column, uint8_t row, uint8_t page, uint8_t ch, uint8_t colour) {
  BiosSetCursor(column, row, page);
  BiosCharAttr(page, ch, colour, 1);
}

void BiosWriteString(uint8_t column, uint8_t row, uint8_t page, const std::string& text,
                     uint8_t colour) {
  BiosWriteRow(page, row, column, text.data(), text.size(), colour);
}

void ShowHelp(uint8_t& Page) { Page = ShowPage(PageText(Page)); }

void ShowKeysHelp() { ShowPage(Text(KeyLines)); }
