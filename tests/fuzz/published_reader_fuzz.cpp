// Fuzz target for the readers of published puzzles (.puz, Across Lite text, ipuz) and of
// the section a saved sheet carries. After every input: a read puzzle has a size of at
// least 1 x 1, a square of progress for each square, a solution of that size or none,
// valid UTF-8 in every text and only what the sheet can hold in its progress; putting it on
// the sheet keeps the dimensions in range or refuses it with the sheet unchanged; the
// report's lines fit the prompt area; and its section, written and read back, is the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "puzzle/published_import.h"
#include "puzzle/published_section.h"

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

void CheckRecord(const PublishedPuzzleRecord& p) {
  if (p.Width < 1 || p.Height < 1 || p.Width > 255 || p.Height > 255) Fail("size out of range");
  const size_t cells = size_t(p.Width) * size_t(p.Height);
  if (!p.Solution.empty() && p.Solution.size() != cells) Fail("solution of another size");
  if (p.Kind != SolutionNone && p.Solution.empty()) Fail("a solution kind without a solution");
  if (!p.Circled.empty() && p.Circled.size() != cells) Fail("circles of another size");
  for (const std::string* s : {&p.Title, &p.Author, &p.Copyright, &p.Notes})
    if (!ValidUtf8(*s)) Fail("text not UTF-8");
  for (const std::string& s : p.Solution)
    if (!ValidUtf8(s)) Fail("answer not UTF-8");
  for (const auto* list : {&p.Across, &p.Down})
    for (const PublishedClue& c : *list)
      if (!ValidUtf8(c.Text) || c.Number < 0) Fail("clue");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  PublishedOpening o;
  const PublishedVerdict verdict = ReadPublishedPuzzle(bytes, o);
  if (verdict == PublishedRefused && (o.Refusal.empty() || o.Refusal.size() > 23)) Fail("refusal message");
  if (verdict == PublishedRead) {
    CheckRecord(o.Puzzle);
    const PublishedPuzzleRecord& p = o.Puzzle;
    if (o.Progress.size() != size_t(p.Width) * size_t(p.Height)) Fail("progress of another size");
    for (uint8_t c : o.Progress)
      if (c != ' ' && c != FillCode && !LetterChars(c)) Fail("progress the sheet cannot hold");
    PuzzleGridRecord grid{};
    grid.Across = 21;
    grid.Down = 21;
    grid.Letters[3][4] = 'Q';
    const PuzzleGridRecord before = grid;
    std::string refusal;
    if (PlacePublishedPuzzle(o, grid, refusal)) {
      if (grid.Across < 5 || grid.Across > MaxAcross || grid.Down < 5 || grid.Down > MaxDown)
        Fail("dimensions out of range");
    } else if (std::memcmp(&grid, &before, sizeof grid) != 0 || (p.Width <= MaxAcross && p.Height <= MaxDown)) {
      Fail("refused placement changed the sheet, or refused one that fits");
    }
    for (const std::string& line : OpeningReportLines(o, 23))
      if (line.size() > 23 || line.empty()) Fail("report line");
    PublishedPuzzleRecord saved = p;
    saved.Present = true;
    const std::string section = PublishedSectionText(saved);
    PublishedPuzzleRecord back;
    if (ReadPublishedSection("PLORIN\r\n5 5  0\r\n" + section, back) != PublishedSectionRead)
      Fail("own section refused");
    if (PublishedSectionText(back) != section) Fail("section round trip");
  }
  // The bytes as a saved sheet's file: the section reader must hold up too.
  PublishedPuzzleRecord record;
  if (ReadPublishedSection(bytes, record) == PublishedSectionRead) CheckRecord(record);
  return 0;
}
