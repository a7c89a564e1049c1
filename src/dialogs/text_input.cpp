// The line editor of every dialog that takes typed text: a cursor under the cell it stands
// at, overwrite and insert modes, a length limit, and cue 1 for every refused key. It draws
// only the text, its cursor and the insert mark; the caller owns the area around it.
#include "dialogs/text_input.h"

#include <cstdint>

#include "devices/mouse_keyboard.h"
#include "devices/sound_cues.h"
#include "platform/graphics_library.h"

namespace {

const char* const CursorText = "_";
const char* const FullCell = "\xDB";
const char* const InsertMarkText = "\x18";

// The field being edited; it lives for one call of EditLine.
struct FieldRecord {
  std::string text;
  int cursorIndex;  // 1-based; length + 1 stands after the last character
  int x, y;         // top left of the cell under the cursor
  int x0, y0;       // where the first character's cell lies
  bool insertMode;
  int textColour, backColour, maxLength;
};

FieldRecord Field;

int Length() { return int(Field.text.size()); }

int CellWidth() { return textwidth("W"); }

void ShowCursor() {
  setcolor(Field.textColour);
  outtextxy(Field.x, Field.y + 2, CursorText);
  moveto(Field.x, Field.y);
}

void EraseFieldCursor(int x, int y) {
  setcolor(Field.backColour);
  outtextxy(x, y + 2, CursorText);
  setcolor(Field.textColour);
}

void ClearFieldCell(int x, int y) {
  setfillstyle(SOLID_FILL, Field.backColour);
  bar(x, y, x + textwidth("X"), y + textheight("X"));
}

// Draws c in the cursor's cell and carries the cursor one cell on.
void PutFieldChar(uint8_t c) {
  setcolor(Field.backColour);
  outtextxy(Field.x, Field.y, FullCell);
  outtextxy(Field.x, Field.y + 2, CursorText);
  setcolor(Field.textColour);
  moveto(Field.x, Field.y);
  outtext(std::string(1, char(c)));
  Field.x = getx();
  Field.y = gety();
  outtextxy(Field.x, Field.y + 2, CursorText);
}

// Draws the characters from position `from` (1-based) to the end, then blanks the cell
// after them, where the last character stood before a deletion or nothing stands.
void RedrawTail(int from) {
  for (int i = from; i <= Length(); i++) PutFieldChar(uint8_t(Field.text[size_t(i - 1)]));
  ClearFieldCell(Field.x, Field.y);
  EraseFieldCursor(Field.x, Field.y);
}

void DrawInsertMark(int colour) {
  setcolor(colour);
  outtextxy(Field.x0 - CellWidth(), Field.y0, InsertMarkText);
  setcolor(Field.textColour);
}

void TypeOver(uint8_t c) {
  if (Field.cursorIndex > Field.maxLength) {
    PlayCue(1);
    return;
  }
  PutFieldChar(c);
  if (Field.cursorIndex <= Length())
    Field.text[size_t(Field.cursorIndex - 1)] = char(c);
  else
    Field.text += char(c);
  Field.cursorIndex++;
}

void TypeInserting(uint8_t c) {
  if (Length() >= Field.maxLength) {
    PlayCue(1);
    return;
  }
  PutFieldChar(c);
  int savedX = Field.x, savedY = Field.y;
  Field.text.insert(size_t(Field.cursorIndex - 1), 1, char(c));
  RedrawTail(Field.cursorIndex + 1);
  Field.x = savedX;
  Field.y = savedY;
  ShowCursor();
  Field.cursorIndex++;
}

void ToggleInsert() {
  if (Field.insertMode) {
    Field.insertMode = false;
    DrawInsertMark(Field.backColour);
  } else if (Length() < Field.maxLength) {
    Field.insertMode = true;
    DrawInsertMark(Field.textColour);
  } else {
    PlayCue(1);
  }
}

// Moves the cursor one cell left (-1) or right (+1) without drawing text.
void StepCursor(int direction) {
  EraseFieldCursor(Field.x, Field.y);
  Field.cursorIndex += direction;
  moveto(Field.x, Field.y);
  moverel(direction * CellWidth(), 0);
  Field.x = getx();
  Field.y = gety();
  ShowCursor();
}

void CursorHome() {
  EraseFieldCursor(Field.x, Field.y);
  Field.cursorIndex = 1;
  Field.x = Field.x0;
  Field.y = Field.y0;
  ShowCursor();
}

void CursorEnd() {
  EraseFieldCursor(Field.x, Field.y);
  for (int i = Field.cursorIndex; i <= Length(); i++)
    PutFieldChar(uint8_t(Field.text[size_t(i - 1)]));
  Field.cursorIndex = Length() + 1;
  ShowCursor();
}

void DeleteBefore() {
  if (Field.cursorIndex > Length()) {
    ClearFieldCell(Field.x, Field.y);
    EraseFieldCursor(Field.x, Field.y);
  }
  Field.cursorIndex--;
  Field.text.erase(size_t(Field.cursorIndex - 1), 1);
  moveto(Field.x, Field.y);
  moverel(-CellWidth(), 0);
  Field.x = getx();
  Field.y = gety();
  int savedX = Field.x, savedY = Field.y;
  RedrawTail(Field.cursorIndex);
  Field.x = savedX;
  Field.y = savedY;
  ShowCursor();
}

void DeleteUnder() {
  Field.text.erase(size_t(Field.cursorIndex - 1), 1);
  int savedX = Field.x, savedY = Field.y;
  RedrawTail(Field.cursorIndex);
  Field.x = savedX;
  Field.y = savedY;
  ShowCursor();
}

bool EndsEntry(uint8_t scan) {
  return scan == ScanEnter || scan == ScanEsc || scan == ScanUp || scan == ScanDown ||
         scan == ScanPgUp || scan == ScanPgDn || (scan >= ScanF1 && scan <= ScanF10);
}

// A key whose character is below 32, told by its scan code. True when it ends the entry.
bool ControlKey(uint8_t scan) {
  if (EndsEntry(scan)) return true;
  switch (scan) {
    case ScanIns:
      ToggleInsert();
      break;
    case ScanLeft:
      if (Field.cursorIndex > 1) StepCursor(-1);
      break;
    case ScanRight:
      if (Field.cursorIndex <= Length() && Field.cursorIndex <= Field.maxLength)
        StepCursor(+1);
      else
        PlayCue(1);
      break;
    case ScanHome:
      CursorHome();
      break;
    case ScanEnd:
      CursorEnd();
      break;
    case ScanBackspace:
      if (Field.cursorIndex > 1) DeleteBefore();
      break;
    case ScanDel:
      if (Field.cursorIndex <= Length()) DeleteUnder();
      break;
    default:
      break;
  }
  return false;
}

}  // namespace

std::string EditLine(const std::string& initial, int textColour, int backColour, int maxLength) {
  Field.text = initial.substr(0, 255);
  Field.cursorIndex = 1;
  Field.insertMode = false;
  Field.textColour = textColour;
  Field.backColour = backColour;
  Field.maxLength = maxLength;
  Field.x0 = Field.x = getx();
  Field.y0 = Field.y = gety();
  outtextxy(Field.x0, Field.y0, Field.text);
  outtextxy(Field.x0, Field.y0 + 2, CursorText);
  moveto(Field.x0, Field.y0);

  for (;;) {
    uint8_t scan, ch;
    ReadKeyCode(scan, ch);
    if (ch >= 'a' && ch <= 'z') ch = uint8_t(ch - 'a' + 'A');
    if (ch >= 32) {
      if (Field.insertMode)
        TypeInserting(ch);
      else
        TypeOver(ch);
    } else if (ControlKey(scan)) {
      break;
    }
  }

  EraseFieldCursor(Field.x, Field.y);
  // The mark stands left of the field, outside the area the callers clear afterwards.
  if (Field.insertMode) DrawInsertMark(Field.backColour);
  moveto(Field.x, Field.y);
  return Field.text;
}
