#include "core/main_loop.h"

#include "core/solver_aids.h"
#include "devices/mouse_keyboard.h"
#include "devices/printed_puzzle.h"
#include "dialogs/dimension_change.h"
#include "dialogs/help_screens.h"
#include "dialogs/square_number.h"
#include "dialogs/title_screen.h"
#include "platform/graphics_library.h"
#include "puzzle/data_shifting.h"
#include "puzzle/published_opening.h"
#include "puzzle/published_puzzle.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/puzzle_grid.h"
#include "screen/clue_panel.h"
#include "screen/diagram_view.h"
#include "screen/menu_panel.h"
#include "screen/screen_layout.h"

uint16_t MenuCommand = 0;

namespace {

constexpr int ExitCommand = 14;

// What the loop keeps between passes while it runs.
struct LoopStateRecord {
  uint16_t x, y;                // pointer position from the last poll
  uint16_t buttons;             // button state from the last poll; 1 when a key chose a command
  int column, row;              // square under the pointer (diagram side)
  uint16_t originX, originY;    // that square's origin
  int currentMenuItem;          // the item Up/Down step through and Enter runs
  bool exitRequested;
  uint8_t scan, ch;             // the last key read
};

LoopStateRecord Loop;

uint8_t UpCase(uint8_t ch) { return (ch >= 'a' && ch <= 'z') ? uint8_t(ch - 'a' + 'A') : ch; }

bool SquareFilled() { return PuzzleGrid.Letters[Loop.column][Loop.row] == FillCode; }

// ---- Diagram side ----

// Fills an open square or opens a filled one, on the screen and in the grid.
void FillOrClearSquare() {
  const bool clean = SquareDrawingBegins();
  if (ToggleFill(Loop.column, Loop.row))
    setfillstyle(SLASH_FILL, 11);
  else
    setfillstyle(SOLID_FILL, 7);
  floodfill(Loop.originX, Loop.originY, 14);
  SquareDrawingEnds(Loop.column, Loop.row, clean);
  MarkerOnTop(Loop.column, Loop.row);
}

void MarkOrUnmarkSquare() {
  ToggleMark(Loop.column, Loop.row);
  ShowMarkMarker(Loop.column, Loop.row);
}

// Number entry on an open square; its prompt blanks the legends, so they are drawn again.
void NumberSquare() {
  if (SquareFilled()) return;
  EnterSquareNumber(Loop.column, Loop.row);
  // The number area's gray reaches into the marker.
  HideMouse();
  MarkerOnTop(Loop.column, Loop.row);
  ShowMouse();
  DrawLegends();
}

void PointerToMenu() { SetMousePosition(MenuGeometry.left + 5, MenuGeometry.top + 5); }

void PutLetter(uint8_t c) {
  const bool clean = SquareDrawingBegins();
  setcolor(7);
  outtextxy(Loop.originX + 4, Loop.originY + 6, "\xDB");
  if (c != ' ') {
    setcolor(11);
    outtextxy(Loop.originX + 4, Loop.originY + 6, std::string(1, char(c)));
  }
  SquareDrawingEnds(Loop.column, Loop.row, clean);
  PuzzleGrid.Letters[Loop.column][Loop.row] = c;
  GridWritten();
}

void TypingMove(int sign);
void TypingBackspace();

void TypedCharacter() {
  const uint8_t c = UpCase(Loop.ch);
  if (Loop.ch == 27)
    PointerToMenu();
  else if (Loop.ch == 8 && TypingDirection != TypingOff)
    TypingBackspace();
  else if (SquareFilled())
    return;
  else if (LetterChars(c) || c == ' ') {
    PutLetter(c);
    TypingMove(1);
  }
}

// Moves the pointer one square, never past the diagram's edge.
void StepPointer(int dColumn, int dRow) {
  const int column = Loop.column + dColumn;
  const int row = Loop.row + dRow;
  if (column < 1 || column > PuzzleGrid.Across || row < 1 || row > PuzzleGrid.Down) return;
  Loop.column = column;
  Loop.row = row;
  SquareOrigin(column, row, Loop.x, Loop.y);
  SetMousePosition(Loop.x + 8, Loop.y + 12);
}

// With a typing direction on, the pointer moves on after a letter (sign 1) and back for
// Backspace (sign -1), which then erases the letter of the square it stands on.
void TypingMove(int sign) {
  int dColumn, dRow;
  TypingStep(dColumn, dRow);
  if (dColumn != 0 || dRow != 0) StepPointer(sign * dColumn, sign * dRow);
}

void TypingBackspace() {
  TypingMove(-1);
  SquareOrigin(Loop.column, Loop.row, Loop.originX, Loop.originY);
  const uint8_t letter = PuzzleGrid.Letters[Loop.column][Loop.row];
  if (letter != FillCode && letter != ' ') PutLetter(' ');
}

void DiagramKey() {
  switch (Loop.scan) {
    case ScanRight: StepPointer(1, 0); break;
    case ScanLeft: StepPointer(-1, 0); break;
    case ScanDown: StepPointer(0, 1); break;
    case ScanUp: StepPointer(0, -1); break;
    case ScanPgUp: FillOrClearSquare(); break;
    case ScanPgDn: MarkOrUnmarkSquare(); break;
    case ScanHome: NumberSquare(); break;
    case ScanEnd: PointerToMenu(); break;
    default: break;
  }
}

void DiagramSide() {
  SetPointerShape(SlantHandPointer);
  SquareAt(Loop.x, Loop.y, Loop.column, Loop.row);
  SquareOrigin(Loop.column, Loop.row, Loop.originX, Loop.originY);
  switch (Loop.buttons) {
    case LeftButton:
      HideMouse();
      FillOrClearSquare();
      WaitButtonsUp(WaitForm::Release, Loop.buttons);
      ShowMouse();
      break;
    case RightButton:
      NumberSquare();
      break;
    case LeftButton | RightButton:
    case MiddleButton:
      HideMouse();
      MarkOrUnmarkSquare();
      WaitButtonsUp(WaitForm::Press, Loop.buttons);
      ShowMouse();
      break;
    default:
      break;
  }
  if (KeyWaiting()) {
    HideMouse();
    ReadKeyCode(Loop.scan, Loop.ch);
    if (SolverAidKey(Loop.scan, Loop.ch)) {
      // undo, redo, the number check, symmetry, typing direction: done
    } else if (Loop.ch != 0)
      TypedCharacter();
    else
      DiagramKey();
    ShowMouse();
  }
}

// ---- Menu commands ----

// name: null to ask for it in the prompt area.
void RetrieveCommand(const std::string* name = nullptr) {
  HideMouse();
  ShowStatus("");
  ShowInfo1("");
  ShowInfo2("");
  if (name)
    RetrieveNamedPuzzle(*name);
  else
    RetrievePuzzle();
  if (RetrieveOk) {
    // A new puzzle may have other dimensions: the whole diagram area is built anew.
    RebuildDiagramArea();
    BuildMenu();
  }
  DrawLegends();
  DrawDiagram();
  // A published puzzle just opened: its title and notes, over the new sheet.
  if (ShowOpeningReport()) DrawLegends();
  ShowMouse();
}

}  // namespace

void RetrieveCommandFor(const std::string& name) { RetrieveCommand(&name); }

namespace {

void ClearDiagramCommand() {
  HideMouse();
  if (AskYesNo("Clear all data? (Y/N) ")) {
    ResetGrid();
    ShowStatus("");
    DrawDiagram();
    ShowInfo1("");
  }
  ClearPromptLine();
  ShowMouse();
}

// Clear letters and Clear fills: one grid operation, then the diagram anew.
void ClearAndRedraw(void (*clear)()) {
  HideMouse();
  clear();
  ShowStatus("");
  ShowInfo1("");
  DrawDiagram();
  ShowMouse();
}

void RestartCommand() {
  HideMouse();
  if (AskYesNo("Restart program? (Y/N) ")) {
    cleardevice();
    ResetGrid();
    ForgetSheetFile();
    ResetPublishedPuzzle();  // a new start is a sheet of the solver's own
    TitleScreen();
    ResetSolverAids();
    DrawGridLines();
    BuildMenu();
    DrawDiagram();
  }
  ClearPromptLine();
  DrawLegends();
  ShowMouse();
}

void SaveCommand() {
  HideMouse();
  SavePuzzle();
  DrawLegends();
  ShowMouse();
}

void ExitCommandSteps() {
  HideMouse();
  if (AskYesNo("Quit program? (Y/N) ")) {
    // The question stays on the screen and the pointer stays hidden to the end.
    Loop.exitRequested = true;
  } else {
    ClearPromptLine();
    ShowMouse();
  }
}

// A command that can end without waiting for a key also waits for the buttons to go up, so
// that one click runs it once however long the button is held. The others end on a key
// (Retrieve, the moves and Exit) or on a click of their own (the dimension change).
void RunCommand(int command) {
  bool wait = false;
  switch (command) {
    case 1: RetrieveCommand(); break;
    case 2: ChangeDimensions(); DrawLegends(); break;
    case 3: ClearDiagramCommand(); wait = true; break;
    case 4: ClearAndRedraw(ClearLetters); wait = true; break;
    case 5: ClearAndRedraw(ClearFills); wait = true; break;
    case 6: ClearMarks(); DrawDiagram(); wait = true; break;
    case 7: HideMouse(); DrawDiagram(); ShowMouse(); wait = true; break;
    case 8: RestartCommand(); wait = true; break;
    case 9: SaveCommand(); wait = true; break;
    case 10: MoveAllData(); break;
    case 11: MoveMarkedData(); break;
    case 12: ClearNumbers(); DrawDiagram(); wait = true; break;
    case 13: PrintPuzzle(); wait = true; break;
    case 14: ExitCommandSteps(); break;
    default: break;
  }
  if (wait) WaitButtonsUp(WaitForm::Release, Loop.buttons);
}

// ---- Menu side ----

// Up and Down step through the items with wrap-around; the pointer follows in y only.
void StepMenuItem(int step) {
  Loop.currentMenuItem = (Loop.currentMenuItem - 1 + step + 14) % 14 + 1;
  SetMousePosition(Loop.x, MenuGeometry.top + 5 + (Loop.currentMenuItem - 1) * MenuGeometry.rowHeight);
}

void ChooseCommand(int command) {
  MenuCommand = uint16_t(command);
  Loop.buttons = LeftButton;
}

void MenuKey() {
  switch (Loop.scan) {
    case ScanDown: StepMenuItem(1); return;
    case ScanUp: StepMenuItem(-1); return;
    case ScanEnd:
    case ScanEsc: {
      uint16_t x, y;
      SquareOrigin(1, 1, x, y);
      SetMousePosition(x + 8, y + 12);
      DrawLegends();
      return;
    }
    case ScanEnter: ChooseCommand(Loop.currentMenuItem); return;
    default: break;
  }
  for (int k = 0; k < 14; k++)
    if (Loop.scan == CommandScanCodes[k]) ChooseCommand(k + 1);
}

void MenuSide() {
  MenuCommand = uint16_t(MenuHitTest(MenuGeometry.left, MenuGeometry.top, MenuGeometry.right,
                                     MenuGeometry.bottom, MenuGeometry.rowHeight, Loop.x, Loop.y,
                                     Loop.buttons));
  if (KeyWaiting()) {
    ReadKeyCode(Loop.scan, Loop.ch);
    if (!SolverAidKey(Loop.scan, Loop.ch)) MenuKey();
  }
  if (Loop.buttons == RightButton) {
    uint8_t page = uint8_t(MenuCommand);  // what ShowHelp reports back is not used
    ShowHelp(page);
  } else if (Loop.buttons == LeftButton) {
    RunCommand(MenuCommand);
  }
  // One waiting key is dropped at the end of every menu-side pass: a key typed while a
  // command ran, and not read by it, is lost. (The hosts take keys in at mouse polls, so a
  // key typed while the loop idles arrives at the start of a pass and is read above.)
  if (KeyWaiting()) ReadKeyCode(Loop.scan, Loop.ch);
}

}  // namespace

bool InDiagram(uint16_t x, uint16_t y) {
  return x > 1 && x < PuzzleGrid.Across * 19 && y > 1 && y < PuzzleGrid.Down * 16;
}

void WaitButtonsUp(WaitForm form, uint16_t buttons) {
  uint16_t count, x, y;
  if (form == WaitForm::Release)
    while (GetButtonRelease(buttons, count, x, y) != 0) {
    }
  else
    while (GetButtonPress(buttons, count, x, y) != 0) {
    }
}

void MainLoop() {
  Loop = {};
  Loop.currentMenuItem = 1;
  DrawLegends();
  ResetSolverAids();
  while (!Loop.exitRequested) {
    // A quit request from the host (window closed) asks the Exit question, as if chosen.
    if (TakeQuitRequest()) {
      CloseAidReport();
      RunCommand(ExitCommand);
      continue;
    }
    Loop.buttons = GetMouseState(Loop.x, Loop.y);
    AidReportBeforeInput(Loop.buttons);
    if (InDiagram(Loop.x, Loop.y))
      DiagramSide();
    else
      MenuSide();
    SolverAidsAfterPass();
    CluePanelFollow(Loop.x, Loop.y);
  }
}
