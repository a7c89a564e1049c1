// Font data converted at build time (tools/fontconv.cpp) from Debian's console fonts and
// Hershey fonts. The program reads no font file at run time.
#pragma once
#include <cstdint>

// Code page 437 bitmap fonts: one byte per pixel row, most significant bit leftmost.
extern const uint8_t Font8x8[256][8];
extern const uint8_t Font8x14[256][14];

// Hershey stroked fonts for the characters 32..126, in Hershey units (y downwards).
// A glyph is a run of points in StrokePoints; a point with x == StrokePenUp lifts the pen.
constexpr int8_t StrokePenUp = -128;
struct StrokeGlyph {
  int8_t left, right;  // advance is right - left
  uint16_t first;      // index of the first point
  uint16_t count;      // number of points
};
struct StrokePoint {
  int8_t x, y;
};
struct StrokeFontData {
  const StrokeGlyph* glyphs;  // 95 glyphs, characters 32..126
  const StrokePoint* points;
};
extern const StrokeFontData TriplexStrokes;  // rowmant
extern const StrokeFontData SmallStrokes;    // rowmans
extern const StrokeFontData SansStrokes;     // futural
extern const StrokeFontData GothicStrokes;   // gothgbt
