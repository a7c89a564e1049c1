// Undo and redo of changes to the puzzle: whole sheets (all 23 x 21 squares, the dimensions,
// the marks) as they were before each change. A change of the sheet's published source (a
// Retrieve) is a step too: undoing it brings back the source the sheet had, as it was then.
#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "puzzle/published_puzzle.h"
#include "puzzle/puzzle_grid.h"

// How many changes can be undone; older ones are forgotten.
constexpr int UndoLimit = 1000;

// Sheets in a row, the latest last, in slots kept from one step to the next: a step is a
// whole sheet, and the main loop notes one with most changes.
class SheetRow {
 public:
  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  const PuzzleGridRecord& back() const { return slots_[(head_ + count_ - 1) % slots_.size()]; }
  void push_back(const PuzzleGridRecord& sheet) {
    if (count_ == slots_.size()) Grow();
    slots_[(head_ + count_) % slots_.size()] = sheet;
    count_++;
  }
  void pop_back() { count_--; }
  void pop_front() {
    head_ = (head_ + 1) % slots_.size();
    count_--;
  }
  void clear() { head_ = count_ = 0; }

 private:
  void Grow() {
    std::vector<PuzzleGridRecord> more(std::max<size_t>(16, std::min<size_t>(2 * slots_.size(), UndoLimit + 1)));
    if (more.size() <= count_) more.resize(2 * count_);
    for (size_t i = 0; i < count_; i++) more[i] = slots_[(head_ + i) % slots_.size()];
    slots_.swap(more);
    head_ = 0;
  }
  std::vector<PuzzleGridRecord> slots_;
  size_t head_ = 0, count_ = 0;
};

struct UndoHistoryRecord {
  SheetRow Undo;  // sheets before each change, the latest last
  SheetRow Redo;  // sheets undone, the latest undone last
  PuzzleGridRecord Known;             // the sheet as of the last note
  uint64_t KnownWrites;               // the grid's count of writes as of the last NoteWrites
  // The source (PublishedPuzzleRecord::Source) of each sheet above, and the records of the
  // sources that are not the sheet's now.
  std::deque<uint64_t> UndoSources, RedoSources;
  uint64_t KnownSource = 0;
  std::map<uint64_t, std::shared_ptr<const PublishedPuzzleRecord>> Sources;
};

extern UndoHistoryRecord UndoHistory;

// Forgets every step; grid is the sheet from which changes count.
void ClearHistory(const PuzzleGridRecord& grid);
// Records a step when grid (or the source) differs from the sheet last known; a new step
// drops the redo steps. True when a step was recorded.
bool NoteChange(const PuzzleGridRecord& grid);
// The same for a grid that counts its writes (PuzzleGrid and PuzzleGridWrites): the sheets are
// compared only when the grid was written since the last call, so that a pass of the main
// loop that changed nothing costs one comparison of counts.
bool NoteWrites(const PuzzleGridRecord& grid, uint64_t writes);
// Puts back the sheet before the last change (or the one last undone); false, with grid
// unchanged, when there is nothing to undo (or redo).
bool UndoChange(PuzzleGridRecord& grid);
bool RedoChange(PuzzleGridRecord& grid);
bool SameSheet(const PuzzleGridRecord& a, const PuzzleGridRecord& b);
