// Fuzz target for the puzzle file reader. After every input: the dimensions stay within
// 5..23 and 5..21; a refused file leaves the whole grid as it was; a read file changes
// nothing but Across, Down and the Letters and Numbers of the squares now in use; the
// same bytes read in small blocks give the same grid; and what was read, written out
// again, reads back to the same grid.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "puzzle/puzzle_file.h"

namespace {

PuzzleGridRecord Grid;  // carried from input to input, as the program's puzzle is
bool Started = false;

void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

struct Blocks {
  const std::string* bytes;
  size_t pos, step;
};

long ReadBlocks(void* context, char* buffer, size_t size) {
  Blocks* b = static_cast<Blocks*>(context);
  size_t n = b->bytes->size() - b->pos;
  if (n > size) n = size;
  if (n > b->step) n = b->step;
  std::memcpy(buffer, b->bytes->data() + b->pos, n);
  b->pos += n;
  return long(n);
}

void CheckChanges(const PuzzleGridRecord& before, const PuzzleGridRecord& after, bool read) {
  if (after.Across < 5 || after.Across > MaxAcross) Fail("Across out of 5..23");
  if (after.Down < 5 || after.Down > MaxDown) Fail("Down out of 5..21");
  if (!read) {
    if (std::memcmp(&before, &after, sizeof before) != 0) Fail("refused file changed the grid");
    return;
  }
  if (std::memcmp(before.Marks, after.Marks, sizeof before.Marks) != 0) Fail("Marks changed");
  if (before.HeaderReserved != after.HeaderReserved) Fail("HeaderReserved changed");
  for (int c = 0; c <= MaxAcross; c++)
    for (int r = 0; r <= MaxDown; r++) {
      bool inUse = c >= 1 && c <= after.Across && r >= 1 && r <= after.Down;
      if (!inUse && (before.Letters[c][r] != after.Letters[c][r] ||
                     before.Numbers[c][r] != after.Numbers[c][r]))
        Fail("square outside the dimensions written");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Started) {
    for (int c = 0; c <= MaxAcross; c++)
      for (int r = 0; r <= MaxDown; r++) {
        Grid.Letters[c][r] = uint8_t(c * 13 + r);
        Grid.Numbers[c][r] = uint8_t(c * 5 + r * 17);
        Grid.Marks[c][r] = uint8_t((c + r) & 1);
      }
    Grid.Across = 21;
    Grid.Down = 21;
    Grid.HeaderReserved = 0;
    Started = true;
  }
  std::string bytes(reinterpret_cast<const char*>(data), size);

  PuzzleGridRecord before = Grid;
  bool read = ParsePuzzleFile(bytes, Grid);
  CheckChanges(before, Grid, read);

  PuzzleGridRecord inBlocks = before;
  Blocks b{&bytes, 0, 1 + size % 7};
  PuzzleFileResult result = ReadPuzzleFile(ReadBlocks, &b, inBlocks);
  if ((result == PuzzleFileRead) != read || result == PuzzleFileUnreadable)
    Fail("block size changed the verdict");
  if (std::memcmp(&inBlocks, &Grid, sizeof Grid) != 0) Fail("block size changed the grid");

  if (read) {
    PuzzleGridRecord again = Grid;
    if (!ParsePuzzleFile(PuzzleFileText(Grid), again)) Fail("own file refused");
    if (std::memcmp(&again, &Grid, sizeof Grid) != 0) Fail("round trip changed the grid");
  }
  return 0;
}
