#include "core/solver_aids.h"

#include <string>

#include "core/solution_keys.h"
#include "devices/mouse_keyboard.h"
#include "devices/sound_cues.h"
#include "dialogs/help_screens.h"
#include "platform/graphics_library.h"
#include "platform/pc.h"
#include "puzzle/clue_check.h"
#include "puzzle/clue_list_check.h"
#include "puzzle/published_puzzle.h"
#include "puzzle/puzzle_grid.h"
#include "puzzle/symmetry.h"
#include "puzzle/undo_history.h"
#include "screen/clue_panel.h"
#include "screen/diagram_view.h"
#include "screen/screen_layout.h"

TypingKind TypingDirection = TypingOff;

namespace {

constexpr uint8_t CtrlY = 25;
constexpr uint8_t CtrlZ = 26;

// Whether a report of the aids is in the PromptArea.
bool ReportShown = false;

// A short report in the PromptArea, in the look of the file dialogs. It does not wait: it
// stays until the next key or click, which then does what it does (AidReportBeforeInput).
// A line above the heading, when given, takes the row of the yes/no questions.
void Report(const std::string& heading, const std::string& message, bool refused,
            const std::string& above = "") {
  HideMouse();
  ClearPromptArea();
  if (!above.empty()) {
    setcolor(15);
    outtextxy(450, 240, above);
  }
  if (!heading.empty()) {
    setcolor(15);
    outtextxy(450, 255, heading);
  }
  if (refused) PlayCue(1);
  setcolor(15);
  outtextxy(450, 270, message);
  outtextxy(450, 285, "  Press any key ..");
  ReportShown = true;
  ShowMouse();
}

// Undo or redo: the sheet put back is drawn anew, the diagram area first when its size changed.
void PutBack(bool (*step)(PuzzleGridRecord&)) {
  const uint8_t across = PuzzleGrid.Across, down = PuzzleGrid.Down;
  if (!step(PuzzleGrid)) {
    PlayCue(1);
    return;
  }
  GridWritten();
  HideMouse();
  if (PuzzleGrid.Across != across || PuzzleGrid.Down != down) RebuildDiagramArea();
  DrawDiagram();
  ShowMouse();
}

void CheckNumbers() {
  HideMouse();
  ClearClueFlags();
  ClueCheckRecord check;
  CheckClueNumbers(PuzzleGrid, SymmetryMode, check);
  CheckNumbersAgainstClues(PuzzleGrid, PublishedPuzzle, check);
  for (int column = 1; column <= PuzzleGrid.Across; column++)
    for (int row = 1; row <= PuzzleGrid.Down; row++)
      if (check.Problem[column][row] != NoProblem)
        DrawClueFlag(column, row, check.Problem[column][row] == WrongNumber);
  const int n = check.Problems;
  Report("", n == 0   ? std::string("Numbers: no problems.")
             : n == 1 ? std::string("Numbers: 1 problem.")
                      : "Numbers: " + IntToStr(n) + " problems.",
         n > 0);
  ShowMouse();
}

void NextSymmetryMode() {
  SymmetryMode = NextSymmetry(SymmetryMode);
  RefreshImpliedSquares();
  // The longer names do not fit on one line of the PromptArea: the heading goes above.
  Report("Symmetry:", std::string(SymmetryName(SymmetryMode)) + ".", false);
}

void NextTypingDirection() {
  static const char* const Names[] = {"Typing: one square.", "Typing: across.", "Typing: down."};
  TypingDirection = TypingKind((TypingDirection + 1) % 3);
  Report("", Names[TypingDirection], false);
}

// What the implied squares on the screen depend on, as of a refresh that found nothing to
// repaint: the grid, the mode and the diagram area's pixels (by the count of drawings that
// may have reached it). While none of them changes, another refresh would find nothing either.
struct ImpliedRefreshRecord {
  bool settled;
  uint64_t writes, area;
  SymmetryKind mode;
};
ImpliedRefreshRecord ImpliedRefresh{};

void RefreshImpliedSquaresOnChange() {
  const ImpliedRefreshRecord now{true, PuzzleGridWrites, DiagramAreaDrawings(), SymmetryMode};
  if (ImpliedRefresh.settled && ImpliedRefresh.writes == now.writes && ImpliedRefresh.area == now.area &&
      ImpliedRefresh.mode == now.mode)
    return;
  RefreshImpliedSquares();
  ImpliedRefresh = now;
  ImpliedRefresh.settled = DiagramAreaDrawings() == now.area;  // it painted nothing
}

bool CommandKey(uint8_t scan) {
  for (uint8_t code : CommandScanCodes)
    if (scan == code) return true;
  return false;
}

}  // namespace

void CloseAidReport() {
  if (!ReportShown) return;
  ReportShown = false;
  HideMouse();
  ClearPromptArea();
  DrawLegends();
  ShowMouse();
}

void AidReportBeforeInput(uint16_t buttons) {
  if (ReportShown && (buttons != 0 || KeyWaiting())) CloseAidReport();
}

void ResetSolverAids() {
  ClearHistory(PuzzleGrid);
  ImpliedRefresh.settled = false;
  SymmetryMode = NoSymmetry;
  TypingDirection = TypingOff;
}

bool SolverAidKey(uint8_t scan, uint8_t ch) {
  // A change made earlier in this pass (a click before the key) is a step of its own, and
  // flags drawn now must not go with it at the end of the pass.
  if (NoteWrites(PuzzleGrid, PuzzleGridWrites)) ClearClueFlags();
  // Ctrl+Z and Ctrl+Y by their control codes, whatever the layout, but never on a key that
  // chooses a menu command.
  if ((ch == CtrlZ || ch == CtrlY) && !CommandKey(scan)) {
    PutBack(ch == CtrlZ ? UndoChange : RedoChange);
    return true;
  }
  if (ch != 0) return false;
  switch (scan) {
    case ScanF1: ShowKeysHelp(); return true;
    case ScanF2: CheckNumbers(); return true;
    case ScanF3: NextSymmetryMode(); return true;
    case ScanF4: NextTypingDirection(); return true;
    case ScanF9:
      // Only a sheet with a published source has a clue panel; without one F9 means nothing.
      if (!CluePanelAvailable()) return false;
      ToggleCluePanel();
      return true;
    default: return SolutionKey(scan);
  }
}

void AidReport(const std::string& heading, const std::string& message, bool refused,
               const std::string& above) {
  Report(heading, message, refused, above);
}

void SolverAidsAfterPass() {
  if (NoteWrites(PuzzleGrid, PuzzleGridWrites)) ClearClueFlags();
  if (SymmetryMode != NoSymmetry) RefreshImpliedSquaresOnChange();
}

void TypingStep(int& dColumn, int& dRow) {
  dColumn = TypingDirection == TypingAcross ? 1 : 0;
  dRow = TypingDirection == TypingDown ? 1 : 0;
}
