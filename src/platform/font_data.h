// Font data converted at build time (tools/fontconv.cpp) from Debian's console fonts and
// Hershey fonts. The program reads no font file at run time.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

// Code page 437 bitmap fonts: one byte per pixel row, most significant bit leftmost.
extern const uint8_t Font8x8[256][8];
extern const uint8_t Font8x14[256][14];

// A glyph row drawn eight pixels at once: GlyphRowOnes(bits) has byte i equal to 1 where
// bit (0x80 >> i) is set, for a little-endian load of the eight pixels.
static_assert(std::endian::native == std::endian::little);
struct GlyphRowTable {
  uint64_t ones[256];
  constexpr GlyphRowTable() : ones() {
    for (int bits = 0; bits < 256; bits++)
      for (int i = 0; i < 8; i++)
        if (bits & (0x80 >> i)) ones[bits] |= uint64_t(1) << (8 * i);
  }
};
inline constexpr GlyphRowTable GlyphRows;

// Eight pixels: the colour where a bit is set, the background where not.
inline void PutGlyphRow(uint8_t* pixels, uint8_t bits, uint8_t colour, uint8_t background) {
  const uint64_t ones = GlyphRows.ones[bits];
  const uint64_t row = ones * colour | (ones ^ 0x0101010101010101u) * background;
  std::memcpy(pixels, &row, 8);
}

// Eight pixels: the colour where a bit is set, the others left as they are.
inline void SetGlyphRow(uint8_t* pixels, uint8_t bits, uint8_t colour) {
  if (!bits) return;
  uint64_t row;
  std::memcpy(&row, pixels, 8);
  const uint64_t ones = GlyphRows.ones[bits];
  row = (row & ~(ones * 0xFF)) | ones * colour;
  std::memcpy(pixels, &row, 8);
}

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
