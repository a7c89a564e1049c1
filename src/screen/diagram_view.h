// The diagram: grid lines, squares painted from the puzzle grid, square geometry.
#pragma once
#include <cstdint>
#include <string>

void SquareOrigin(int column, int row, uint16_t& x, uint16_t& y);
void SquareAt(uint16_t x, uint16_t y, int& column, int& row);
void DrawGridLines();
void PaintSquare(int column, int row);
void DrawDiagram();
void DrawMarkMarker(int column, int row);
std::string IntToStr(long n);
