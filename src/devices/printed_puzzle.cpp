#include "devices/printed_puzzle.h"

#include <algorithm>
#include <vector>

#include "devices/mouse_keyboard.h"
#include "platform/code_page_437.h"
#include "platform/printer_layout.h"
#include "platform/printer_port.h"
#include "puzzle/published_puzzle.h"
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
static void AddNumber3(std::string& line, int number) {
  const std::string digits = std::to_string(number);
  line.append(3 - digits.size(), ' ');
  line += digits;
}

// "_" and "____" per column: the top border, and the underline that closes each row.
static void AddUnderline(std::string& line) {
  line += '_';
  for (int column = 1; column <= PuzzleGrid.Across; ++column) line += SquareUnderline;
}

static void AddNumberLine(std::string& line, int row) {
  line += Bar;
  for (int column = 1; column <= PuzzleGrid.Across; ++column) {
    int number = PuzzleGrid.Numbers[column][row];
    if (IsFilled(column, row)) {
      line += Fill;
    } else if (number > 0) {
      line += SuperscriptOn;
      AddNumber3(line, number);
      line += SuperscriptOff;
    } else {
      line += BlankCell;
    }
    line += Bar;
  }
  line += LineEnd;
}

// The letters, then CR without LF so the underline prints over them.
static void AddLetterLine(std::string& line, int row) {
  line += Bar;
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
  line += '\r';
  AddUnderline(line);
  line += LineEnd;
}

// ---- The clue lists of a sheet with a published source, after the sheet ----

constexpr size_t ClueColumns = 72;  // the width the clue texts are wrapped to

// UTF-8 text as printable code page 437: what the code page lacks becomes its nearest
// plain form, and nothing the printer would take as a control code gets through.
static std::string PrintableText(const std::string& utf8) {
  std::string out;
  for (char32_t u : DecodeUtf8(utf8)) {
    switch (u) {
      case 0x2018: case 0x2019: case 0x201A: case 0x2032: out += '\''; continue;
      case 0x201C: case 0x201D: case 0x201E: case 0x2033: out += '"'; continue;
      case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: out += '-'; continue;
      case 0x2026: out += "..."; continue;
      case 0x00A0: case 0x2009: case 0x202F: case '\t': case '\n': case '\r': out += ' '; continue;
      case 0x00A9: out += "(c)"; continue;
      default: break;
    }
    const int code = UnicodeToCp437(u);
    out += code >= 32 && code != 127 ? char(code) : '?';
  }
  return out;
}

// Words wrapped into lines of at most `width` characters; a longer word is cut.
static std::vector<std::string> Wrapped(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') at++;
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end;
    while (!word.empty()) {
      const size_t room = line.empty() ? width : width - line.size() - 1;
      if (word.size() <= room) {
        line += (line.empty() ? "" : " ") + word;
        word.clear();
      } else if (line.empty()) {
        line = word.substr(0, width);
        word = word.substr(width);
        lines.push_back(line);
        line.clear();
      } else {
        lines.push_back(line);
        line.clear();
      }
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

static void AddClueList(std::vector<std::string>& lines, const char* heading,
                        const std::vector<PublishedClue>& clues) {
  lines.push_back("");
  lines.push_back(heading);
  for (const PublishedClue& clue : clues) {
    const std::string number = std::to_string(clue.Number);
    const std::string lead = std::string(number.size() < 3 ? 3 - number.size() : 0, ' ') + number + " ";
    const std::vector<std::string> text = Wrapped(PrintableText(clue.Text), ClueColumns - lead.size());
    for (size_t i = 0; i < text.size(); i++)
      lines.push_back((i == 0 ? lead : std::string(lead.size(), ' ')) + text[i]);
    if (text.empty()) lines.push_back(lead);
  }
}

// Title and author, then the Across and the Down list; on the sheet's page when all of it
// fits there (on the shorter of the two papers), else from the top of the next.
static std::string ClueListBytes(int sheetLines) {
  const PublishedPuzzleRecord& p = PublishedPuzzle;
  std::vector<std::string> lines;
  for (const std::string* s : {&p.Title, &p.Author})
    for (const std::string& l : Wrapped(PrintableText(*s), ClueColumns)) lines.push_back(l);
  AddClueList(lines, "ACROSS", p.Across);
  AddClueList(lines, "DOWN", p.Down);
  const int page = std::min(PrintedLinesPerPage(PaperSize::A4), PrintedLinesPerPage(PaperSize::Letter));
  std::string bytes;
  if (sheetLines + 2 + int(lines.size()) > page) bytes += "\f";
  else bytes += std::string(LineEnd) + LineEnd;
  for (const std::string& l : lines) bytes += l + LineEnd;
  return bytes;
}

std::string PrintedPuzzleBytes() {
  std::string bytes = LineEnd;
  bytes.reserve(size_t(PuzzleGrid.Down + 1) * size_t(PuzzleGrid.Across + 1) * 24);
  AddUnderline(bytes);
  bytes += LineEnd;
  for (int row = 1; row <= PuzzleGrid.Down; ++row) {
    AddNumberLine(bytes, row);
    AddLetterLine(bytes, row);
  }
  // A sheet without a published source prints exactly the sheet.
  if (PublishedPuzzle.Present) bytes += ClueListBytes(2 + 2 * PuzzleGrid.Down);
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
