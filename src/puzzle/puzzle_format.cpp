// The puzzle file's text: the writer, and the reader with its tolerance (pairs over any
// number of lines, a missing third header number, a file that ends early reading as 0).
// Nothing here touches the screen, so the reader can be tested and fuzzed on its own.
#include <algorithm>
#include <cstring>

#include "dialogs/square_number.h"
#include "puzzle/puzzle_file.h"

namespace {

const char* const Magic = "PLORIN";
constexpr char CR = 13, LF = 10, EndOfFile = 26;

std::string Decimal(int n) { return std::to_string(n); }

// The reader's view of the file: one block at a time, pulled from the source.
struct FileBytes {
  PuzzleByteSource source;
  void* context;
  char block[4096];
  long count, pos;
  bool ended;     // the physical end, a read error or the end-of-file character
  bool readError;
};

// The next byte without taking it; -1 when the file has ended.
int Peek(FileBytes& f) {
  if (f.ended) return -1;
  if (f.pos >= f.count) {
    f.count = f.source(f.context, f.block, sizeof f.block);
    f.pos = 0;
    if (f.count <= 0) {
      f.readError = f.count < 0;
      f.ended = true;
      return -1;
    }
  }
  uint8_t c = uint8_t(f.block[f.pos]);
  if (c == EndOfFile) {
    f.ended = true;
    return -1;
  }
  return c;
}

void Take(FileBytes& f) { f.pos++; }

// Skips to the start of the next line: past the next CR and an LF right after it.
void SkipLine(FileBytes& f) {
  int c;
  while ((c = Peek(f)) >= 0) {
    Take(f);
    if (c == CR) {
      if (Peek(f) == LF) Take(f);
      return;
    }
  }
}

// Line 1 must be exactly the magic text, ended by CR. A line that has run longer than the
// magic cannot match, so the reader stops there instead of reading the rest of it.
bool ReadMagic(FileBytes& f) {
  std::string line;
  int c;
  while ((c = Peek(f)) >= 0 && c != CR) {
    Take(f);
    line += char(c);
    if (line.size() > std::strlen(Magic)) return false;
  }
  if (c != CR) return false;
  SkipLine(f);
  return line == Magic;
}

// The next number: control characters and blanks are skipped, then the run of characters
// above 32 is converted. A number missing at the end of the file is 0. False when the run
// is no number or lies outside low..high.
bool ReadNumber(FileBytes& f, long low, long high, long& value) {
  int c;
  while ((c = Peek(f)) >= 0 && c <= 32) Take(f);
  std::string run;
  while ((c = Peek(f)) > 32) {
    Take(f);
    run += char(c);
    if (run.size() > 255) return false;  // longer than any text of a number
  }
  if (run.empty()) {
    value = 0;
    return low <= 0 && 0 <= high;
  }
  return WholeNumber(run, value) && value >= low && value <= high;
}

struct StringSource {
  const std::string* bytes;
  size_t pos;
};

long ReadFromString(void* context, char* buffer, size_t size) {
  StringSource* s = static_cast<StringSource*>(context);
  size_t n = std::min(size, s->bytes->size() - s->pos);
  std::memcpy(buffer, s->bytes->data() + s->pos, n);
  s->pos += n;
  return long(n);
}

}  // namespace

std::string PuzzleFileText(const PuzzleGridRecord& grid) {
  std::string text = std::string(Magic) + "\r\n";
  text += Decimal(grid.Across) + " " + Decimal(grid.Down) + "  " + Decimal(grid.HeaderReserved) +
          "\r\n";
  for (int column = 1; column <= grid.Across; column++)
    for (int row = 1; row <= grid.Down; row++)
      text += Decimal(grid.Letters[column][row]) + " " + Decimal(grid.Numbers[column][row]) + " ";
  return text;
}

PuzzleFileResult ReadPuzzleFile(PuzzleByteSource source, void* context, PuzzleGridRecord& grid) {
  FileBytes f;
  f.source = source;
  f.context = context;
  f.count = f.pos = 0;
  f.ended = f.readError = false;

  // Everything is read into a copy first; the puzzle changes only when all of it was good.
  PuzzleGridRecord copy = grid;
  bool good = ReadMagic(f);
  long across = 0, down = 0;
  good = good && ReadNumber(f, 5, MaxAcross, across) && ReadNumber(f, 5, MaxDown, down);
  if (good) {
    SkipLine(f);
    copy.Across = uint8_t(across);
    copy.Down = uint8_t(down);
  }
  for (int column = 1; good && column <= across; column++)
    for (int row = 1; good && row <= down; row++) {
      long letter = 0, number = 0;
      good = ReadNumber(f, 0, 255, letter) && ReadNumber(f, 0, 255, number);
      copy.Letters[column][row] = uint8_t(letter);
      copy.Numbers[column][row] = uint8_t(number);
    }
  if (f.readError) return PuzzleFileUnreadable;
  if (!good) return PuzzleFileWrongFormat;
  grid = copy;
  return PuzzleFileRead;
}

bool ParsePuzzleFile(const std::string& bytes, PuzzleGridRecord& grid) {
  StringSource s{&bytes, 0};
  return ReadPuzzleFile(ReadFromString, &s, grid) == PuzzleFileRead;
}
