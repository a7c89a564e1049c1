#include "screen/clue_panel.h"

#include <algorithm>

#include "puzzle/published_puzzle.h"

CluePanelRecord CluePanel;

namespace {

std::vector<PublishedClue>& ListOf(ClueListKind list) {
  return list == AcrossClues ? PublishedPuzzle.Across : PublishedPuzzle.Down;
}

bool Open(const PuzzleGridRecord& grid, int column, int row) {
  return column >= 1 && row >= 1 && column <= grid.Across && row <= grid.Down &&
         grid.Letters[column][row] != FillCode;
}

void Changed() { CluePanel.Version++; }

// The highlight of one list for the square, by the number at the word's start.
int HighlightFor(ClueListKind list, int column, int row) {
  if (column == 0) return -1;
  const int dColumn = list == AcrossClues ? 1 : 0, dRow = 1 - dColumn;
  int c, r;
  if (!WordStart(PuzzleGrid, column, row, dColumn, dRow, c, r)) return -1;
  const int number = PuzzleGrid.Numbers[c][r];
  return number == 0 ? -1 : ClueIndex(list, number);
}

// A new source (opened, retrieved, or back by an undo) shows the panel again, from the top
// of its lists; a sheet without one drops it.
void FollowSource() {
  const uint64_t source = PublishedPuzzle.Present ? PublishedPuzzle.Source : 0;
  if (source == CluePanel.SeenSource) return;
  CluePanel.SeenSource = source;
  CluePanel.Shown = true;
  CluePanel.Highlight[0] = CluePanel.Highlight[1] = -1;
  CluePanel.Scroll[0] = CluePanel.Scroll[1] = 0;
  Changed();
}

// The placed numbers change only with the grid, and every writer of the grid counts its
// write: the pointer's moves over an unchanged sheet look at no square.
uint64_t PlacedAfterWrites = ~uint64_t(0);

void FollowPlacedNumbers() {
  if (PlacedAfterWrites == PuzzleGridWrites) return;
  PlacedAfterWrites = PuzzleGridWrites;
  bool placed[256] = {};
  for (int column = 1; column <= PuzzleGrid.Across; column++)
    for (int row = 1; row <= PuzzleGrid.Down; row++)
      if (PuzzleGrid.Letters[column][row] != FillCode) placed[PuzzleGrid.Numbers[column][row]] = true;
  placed[0] = false;
  if (std::equal(placed, placed + 256, CluePanel.Placed)) return;
  std::copy(placed, placed + 256, CluePanel.Placed);
  Changed();
}

}  // namespace

bool CluePanelAvailable() { return PublishedPuzzle.Present; }
bool CluePanelVisible() { return PublishedPuzzle.Present && CluePanel.Shown; }

void ToggleCluePanel() {
  if (!CluePanelAvailable()) return;
  CluePanel.Shown = !CluePanel.Shown;
  Changed();
}

void SetCluePanelShown(bool shown) {
  if (CluePanel.Shown == shown) return;
  CluePanel.Shown = shown;
  Changed();
}

bool WordStart(const PuzzleGridRecord& grid, int column, int row, int dColumn, int dRow,
               int& startColumn, int& startRow) {
  if (!Open(grid, column, row)) return false;
  while (Open(grid, column - dColumn, row - dRow)) column -= dColumn, row -= dRow;
  startColumn = column;
  startRow = row;
  return Open(grid, column + dColumn, row + dRow);
}

namespace {

// What the highlights were last worked out from, and what they were then: the main loop
// follows the pointer on every pass, and while it stays on one square of an unchanged sheet
// (every writer of the grid counts its write) the words there stay the same.
struct FollowedSquareRecord {
  bool valid;
  uint64_t writes, source;
  int column, row;
  int highlight[2];
};
FollowedSquareRecord FollowedSquare{};

}  // namespace

void CluePanelFollowSquare(int column, int row) {
  FollowSource();
  if (!PublishedPuzzle.Present) return;
  FollowPlacedNumbers();
  CluePanel.Column = column;
  CluePanel.Row = row;
  FollowedSquareRecord& f = FollowedSquare;
  if (f.valid && f.writes == PuzzleGridWrites && f.source == PublishedPuzzle.Source && f.column == column &&
      f.row == row && f.highlight[0] == CluePanel.Highlight[0] && f.highlight[1] == CluePanel.Highlight[1])
    return;
  for (ClueListKind list : {AcrossClues, DownClues}) {
    const int h = HighlightFor(list, column, row);
    if (h == CluePanel.Highlight[list]) continue;
    CluePanel.Highlight[list] = h;
    if (h >= 0) CluePanel.Scroll[list] = h;
    Changed();
  }
  f = {true, PuzzleGridWrites, PublishedPuzzle.Source, column, row, {CluePanel.Highlight[0], CluePanel.Highlight[1]}};
}

void CluePanelFollow(uint16_t x, uint16_t y) {
  // The diagram's own test (InDiagram): inside the outer grid lines.
  const bool over = x > 1 && x < PuzzleGrid.Across * 19 && y > 1 && y < PuzzleGrid.Down * 16;
  if (over)
    CluePanelFollowSquare(x / 19 + 1, y / 16 + 1);
  else
    CluePanelFollowSquare(0, 0);
}

void CrossOffClue(ClueListKind list, int index) {
  std::vector<PublishedClue>& clues = ListOf(list);
  if (index < 0 || size_t(index) >= clues.size()) return;
  clues[size_t(index)].CrossedOff = !clues[size_t(index)].CrossedOff;
  Changed();
}

int ClueIndex(ClueListKind list, int number) {
  const std::vector<PublishedClue>& clues = ListOf(list);
  for (size_t i = 0; i < clues.size(); i++)
    if (clues[i].Number == number) return int(i);
  return -1;
}

std::vector<int> UnplacedClueNumbers() {
  std::vector<int> numbers;
  for (ClueListKind list : {AcrossClues, DownClues})
    for (const PublishedClue& clue : ListOf(list)) {
      const bool placed = clue.Number > 0 && clue.Number < 256 && CluePanel.Placed[clue.Number];
      if (!placed) numbers.push_back(clue.Number);
    }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

void ScrollClueList(ClueListKind list, int index) {
  const int last = std::max(0, int(ListOf(list).size()) - 1);
  index = std::clamp(index, 0, last);
  if (index == CluePanel.Scroll[list]) return;
  CluePanel.Scroll[list] = index;
  Changed();
}

std::string CluePanelText() {
  const PublishedPuzzleRecord& p = PublishedPuzzle;
  std::string text;
  if (!CluePanelVisible()) return "panel: none\n";
  text += "title: " + p.Title + "\n";
  text += "author: " + p.Author + "\n";
  text += "copyright: " + p.Copyright + "\n";
  text += "notes: " + p.Notes + "\n";
  std::string unplaced;
  for (int n : UnplacedClueNumbers()) unplaced += " " + std::to_string(n);
  text += "not placed:" + unplaced + "\n";
  for (ClueListKind list : {AcrossClues, DownClues}) {
    text += list == AcrossClues ? "Across" : "Down";
    text += " (scroll " + std::to_string(CluePanel.Scroll[list]) + ")\n";
    const std::vector<PublishedClue>& clues = ListOf(list);
    for (size_t i = 0; i < clues.size(); i++) {
      const PublishedClue& c = clues[i];
      const bool placed = c.Number > 0 && c.Number < 256 && CluePanel.Placed[c.Number];
      text += CluePanel.Highlight[list] == int(i) ? "*" : " ";
      text += c.CrossedOff ? "x" : " ";
      text += placed ? " " : "-";
      text += " " + std::to_string(c.Number) + " " + c.Text + "\n";
    }
  }
  return text;
}

void CluePanelContentNow(CluePanelContent& c) {
  const PublishedPuzzleRecord& p = PublishedPuzzle;
  c.title = p.Title;
  c.author = p.Author;
  c.copyright = p.Copyright;
  c.notes = p.Notes;
  c.unplaced = UnplacedClueNumbers();
  for (ClueListKind list : {AcrossClues, DownClues}) {
    const std::vector<PublishedClue>& clues = ListOf(list);
    std::vector<CluePanelContent::Clue>& out = c.lists[list];
    out.resize(clues.size());
    for (size_t i = 0; i < clues.size(); i++) {
      out[i].number = clues[i].Number;
      out[i].text = clues[i].Text;
      out[i].crossed = clues[i].CrossedOff;
      out[i].placed = clues[i].Number > 0 && clues[i].Number < 256 && CluePanel.Placed[clues[i].Number];
    }
    c.highlight[list] = CluePanel.Highlight[list];
    c.scroll[list] = CluePanel.Scroll[list];
  }
}
