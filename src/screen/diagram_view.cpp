#include "screen/diagram_view.h"
// PENDING: to be written.
void SquareOrigin(int, int, uint16_t& x, uint16_t& y) { x = y = 0; }
void SquareAt(uint16_t, uint16_t, int& column, int& row) { column = row = 1; }
void DrawGridLines() {}
void PaintSquare(int, int) {}
void DrawDiagram() {}
void DrawMarkMarker(int, int) {}
std::string IntToStr(long n) { return std::to_string(n); }
