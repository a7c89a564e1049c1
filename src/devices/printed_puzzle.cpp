#include "devices/printed_puzzle.h"

#include "devices/mouse_keyboard.h"
#include "platform/printer_port.h"
#include "puzzle/puzzle_grid.h"
#include "screen/screen_layout.h"

// Every square takes four printed columns (three inside, the bar at its right) and two
// printed lines (the number line, the letter line underlined by an overprint).
namespace {
const char* const Bar = "\xB3";
const char* const Fill = "\xB2\xB2\xB2";
const char* const BlankCell = "   ";
const char* const SuperscriptOn = "\x1BS0";
const char* const SuperscriptOff = "\x1BT";
const char* const LineEnd = "\r\n";
const char* const SquareUnderline = "____";
}  // namespace

static bool IsFilled(int column, int row) { return PuzzleGrid.Letters[column][row] == FillCode; }

// The number right-aligned in 3 characters, padded with blanks on the left.
static std::string Number3(int number) {
  std::string digits = std::to_string(number);
  return std::string(3 - digits.size(), ' ') + digits;
}

// "_" and "____" per column: the top border, and the underline that closes each row.
static std::string Underline() {
  std::string line = "_";
  for (int column = 1; column <= PuzzleGrid.Across; ++column) line += SquareUnderline;
  return line;
}

static std::string NumberLine(int row) {
  std::string line = Bar;
  for (int column = 1; column <= PuzzleGrid.Across; ++column) {
    int number = PuzzleGrid.Numbers[column][row];
    if (IsFilled(column, row))
      line += Fill;
    else if (number > 0)
      line += SuperscriptOn + Number3(number) + SuperscriptOff;
    else
      line += BlankCell;
    line += Bar;
  }
  return line + LineEnd;
}

// The letters, then CR without LF so the underline prints over them.
static std::string LetterLine(int row) {
  std::string line = Bar;
  for (int column = 1; column <= PuzzleGrid.Across; ++column) {
    if (IsFilled(column, row)) {
      line += Fill;
    } else {
      line += ' ';
      line += char(PuzzleGrid.Letters[column][row]);
      line += ' ';
    }
    line += Bar;
  }
  return line + "\r" + Underline() + LineEnd;
}

std::string PrintedPuzzleBytes() {
  std::string bytes = LineEnd;
  bytes += Underline() + LineEnd;
  for (int row = 1; row <= PuzzleGrid.Down; ++row) bytes += NumberLine(row) + LetterLine(row);
  return bytes;
}

void PrintPuzzle() {
  HideMouse();
  ShowInfo1("Printing ... ");
  PrinterWrite(PrintedPuzzleBytes());
  PrintReport report = PrinterEndJob();
  ShowInfo1("");
  if (!report.ok || !report.message.empty()) {
    ClearPromptArea();  // the legends make way for the report, as a dialog's prompt would
    ReportAndWait(report.message, !report.ok);
    DrawLegends();
  }
  ShowMouse();
}
