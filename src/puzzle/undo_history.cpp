#include "puzzle/undo_history.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

UndoHistoryRecord UndoHistory;

namespace {

// Puts back the source of a step: the record now goes into the store when it is one.
void PutBackSource(uint64_t source) {
  UndoHistoryRecord& h = UndoHistory;
  if (source == PublishedPuzzle.Source) return;
  if (PublishedPuzzle.Source != 0)
    h.Sources[PublishedPuzzle.Source] = std::make_shared<const PublishedPuzzleRecord>(PublishedPuzzle);
  const auto kept = h.Sources.find(source);
  PublishedPuzzle = kept != h.Sources.end() ? *kept->second : PublishedPuzzleRecord();
}

// Drops the stored records no step refers to any more.
void ForgetUnusedSources() {
  UndoHistoryRecord& h = UndoHistory;
  std::set<uint64_t> used(h.UndoSources.begin(), h.UndoSources.end());
  used.insert(h.RedoSources.begin(), h.RedoSources.end());
  for (auto it = h.Sources.begin(); it != h.Sources.end();)
    it = used.count(it->first) ? std::next(it) : h.Sources.erase(it);
}

// One step from one list to the other: the sheet now goes on `to`, the grid takes the top of `from`.
bool Step(SheetRow& from, std::deque<uint64_t>& fromSources, SheetRow& to, std::deque<uint64_t>& toSources,
          PuzzleGridRecord& grid) {
  if (from.empty()) return false;
  to.push_back(grid);
  toSources.push_back(PublishedPuzzle.Source);
  grid = from.back();
  from.pop_back();
  PutBackSource(fromSources.back());
  fromSources.pop_back();
  UndoHistory.Known = grid;
  UndoHistory.KnownSource = PublishedPuzzle.Source;
  return true;
}

}  // namespace

bool SameSheet(const PuzzleGridRecord& a, const PuzzleGridRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void ClearHistory(const PuzzleGridRecord& grid) {
  UndoHistoryRecord& h = UndoHistory;
  h.Undo.clear();
  h.Redo.clear();
  h.UndoSources.clear();
  h.RedoSources.clear();
  h.Sources.clear();
  h.Known = grid;
  h.KnownSource = PublishedPuzzle.Source;
}

bool NoteChange(const PuzzleGridRecord& grid) {
  UndoHistoryRecord& h = UndoHistory;
  const bool newSource = PublishedPuzzle.Source != h.KnownSource;
  if (!newSource && SameSheet(grid, h.Known)) return false;
  // The source the sheet had is kept for the step that goes back to it.
  if (newSource && h.KnownSource != 0 && ReplacedPublishedPuzzle.Source == h.KnownSource)
    h.Sources[h.KnownSource] = std::make_shared<const PublishedPuzzleRecord>(ReplacedPublishedPuzzle);
  h.Undo.push_back(h.Known);
  h.UndoSources.push_back(h.KnownSource);
  if (h.Undo.size() > size_t(UndoLimit)) {
    h.Undo.pop_front();
    h.UndoSources.pop_front();
  }
  h.Redo.clear();
  h.RedoSources.clear();
  if (newSource) ForgetUnusedSources();
  h.Known = grid;
  h.KnownSource = PublishedPuzzle.Source;
  return true;
}

bool NoteWrites(const PuzzleGridRecord& grid, uint64_t writes) {
  // A Retrieve of a published puzzle changes the source without a write of its own.
  if (writes == UndoHistory.KnownWrites && PublishedPuzzle.Source == UndoHistory.KnownSource) {
#ifndef NDEBUG
    // A writer that does not count its write would lose its step in a release build.
    if (!SameSheet(grid, UndoHistory.Known)) {
      std::fprintf(stderr, "the puzzle grid changed without GridWritten(): no undo step\n");
      std::abort();
    }
#endif
    return false;
  }
  UndoHistory.KnownWrites = writes;
  return NoteChange(grid);
}

bool UndoChange(PuzzleGridRecord& grid) {
  UndoHistoryRecord& h = UndoHistory;
  return Step(h.Undo, h.UndoSources, h.Redo, h.RedoSources, grid);
}

bool RedoChange(PuzzleGridRecord& grid) {
  UndoHistoryRecord& h = UndoHistory;
  return Step(h.Redo, h.RedoSources, h.Undo, h.UndoSources, grid);
}
