// The diagram: grid lines, squares painted from the puzzle grid, square geometry.
#pragma once
#include <cstdint>
#include <string>

void SquareOrigin(int column, int row, uint16_t& x, uint16_t& y);
void SquareAt(uint16_t x, uint16_t y, int& column, int& row);
void DrawGridLines();
// The whole screen was just cleared (cleardevice): grid lines drawn next make every square a
// clean box, which later painting need not look at.
void DiagramAreaBlanked();
// The diagram area blanked in blue and the grid lines of the current size drawn on it, for a
// diagram whose size may have changed; the squares are painted by DrawDiagram.
void RebuildDiagramArea();
void PaintSquare(int column, int row);
// Squares on a clean box are put back from pictures kept of earlier paintings of the same
// square; this forgets them all, so that the next ones are painted in full.
void ForgetSquarePictures();
// Drawing of the square's own outside PaintSquare, only inside its lines and never in the
// lines' colour (its fill, its letter, its marker): Begins before it, Ends with Begins' answer
// after it, so that what is known of the other squares stays known.
bool SquareDrawingBegins();
void SquareDrawingEnds(int column, int row, bool clean);
void DrawDiagram();
// Toggles the marker on the screen by what the screen shows there; Marks is not touched.
void DrawMarkMarker(int column, int row);
// The marker as Marks has it: drawn when the square is marked, else the square painted
// without it. Marks is the truth; the screen is never read to decide.
void ShowMarkMarker(int column, int row);
// The whole marker again, on top, when the square is marked: after anything that paints
// into the square (a flood fill, the number area).
void MarkerOnTop(int column, int row);
std::string IntToStr(long n);

// A count of the drawings that may have reached the diagram area of the current viewport:
// while it stays, so do the area's pixels.
uint64_t DiagramAreaDrawings();
// Symmetry help: repaints every square whose implied-black pattern should show and does
// not, or shows and should not (the pattern is painted by PaintSquare).
void RefreshImpliedSquares();
// The clue-number check's flags: a number in red (number true) or the number corner in red.
// They stay until the square is painted again; ClearClueFlags paints the flagged squares.
void DrawClueFlag(int column, int row, bool number);
void ClearClueFlags();
// The check against the solution's flag, with the same lifetime: the square painted anew
// with its letter or fill (square true) and its number (number true) in red.
void DrawSolutionFlag(int column, int row, bool square, bool number);
