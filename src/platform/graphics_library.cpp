// The emulated graphics library: drawing on page 0 of the EGA pages in Pc, with a viewport,
// clipping, fill patterns aligned to the screen, line widths of 1 and 3 pixels, and text in
// the 8 x 8 bitmap font or the stroked Hershey fonts.
#include "platform/graphics_library.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "platform/font_data.h"
#include "platform/host.h"
#include "platform/pc.h"

namespace {

constexpr int grError = -11;

struct GraphicsState {
  int result;
  int colour;
  int fillPattern, fillColour;
  int lineStyle;
  unsigned linePattern;
  int thickness;
  int viewX1, viewY1, viewX2, viewY2;
  bool clip;
  int font, direction, size;
  int cpX, cpY;  // current position, relative to the viewport
};

// The state after initgraph: colour 15, solid fill in 15, solid 1-pixel lines, the
// full-screen viewport with clipping, the default font at size 1, position (0, 0).
const GraphicsState InitialState = {grOk, 15, SOLID_FILL, 15, SOLID_LINE, 0xFFFF, NORM_WIDTH,
                                    0, 0, ScreenWidth - 1, ScreenHeight - 1, true,
                                    DEFAULT_FONT, HORIZ_DIR, 1, 0, 0};
GraphicsState G = InitialState;

// Where drawing may go, in screen coordinates: the viewport when clipping is on, and
// never beyond the screen.
int ClipX1 = 0, ClipY1 = 0, ClipX2 = ScreenWidth - 1, ClipY2 = ScreenHeight - 1;

// 8 x 8 fill patterns, one byte per screen row (y mod 8), the most significant bit for
// x mod 8 == 0. Bits set take the fill colour, clear bits colour 0.
const uint8_t FillPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // horizontal lines
    {0x80, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40},  // light slash: (x + y) mod 8 == 0
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // slash: (x + y) mod 8 < 3
    {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1},  // backslash: (x - y) mod 8 < 3
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // light backslash
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x80, 0x80, 0x80},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
};

// Line style bit patterns, the most significant bit first along the line.
const unsigned LinePatterns[4] = {0xFFFF, 0xCCCC, 0xF8F8, 0xF0F0};  // solid dotted centre dashed

void UpdateClip() {
  if (G.clip) {
    ClipX1 = G.viewX1;
    ClipY1 = G.viewY1;
    ClipX2 = G.viewX2;
    ClipY2 = G.viewY2;
  } else {
    ClipX1 = 0;
    ClipY1 = 0;
    ClipX2 = ScreenWidth - 1;
    ClipY2 = ScreenHeight - 1;
  }
}

void Changed() { Pc.PictureVersion++; }

// A drawing on page 0 that may have reached the rectangle (screen coordinates), within the clip.
void Drew(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  NotePageDrawing(std::max(x1, ClipX1), std::max(y1, ClipY1), std::min(x2, ClipX2), std::min(y2, ClipY2));
}
void DrewInClip() { NotePageDrawing(ClipX1, ClipY1, ClipX2, ClipY2); }
void DrewEverywhere() { NotePageDrawing(0, 0, ScreenWidth - 1, ScreenHeight - 1); }

inline uint8_t (*Page())[ScreenWidth] { return Pc.Pages[0]; }

// One pixel in screen coordinates, clipped.
inline void Plot(int x, int y, int colour) {
  if (x < ClipX1 || x > ClipX2 || y < ClipY1 || y > ClipY2) return;
  Page()[y][x] = uint8_t(colour);
}

// The fill pattern's colours for one screen row, indexed by x mod 8.
void PatternRow(int y, uint8_t colours[8]) {
  uint8_t bits = FillPatterns[G.fillPattern][y & 7];
  for (int i = 0; i < 8; i++) colours[i] = (bits & (0x80 >> i)) ? uint8_t(G.fillColour) : 0;
}

constexpr uint64_t EveryByte = 0x0101010101010101u;

// n pixels from p in one colour; short runs (a square's row, a line's pixel) without a call.
inline void PutColour(uint8_t* p, size_t n, uint8_t colour) {
  if (n > 32) {
    std::memset(p, colour, n);
    return;
  }
  if (n < 8) {
    for (size_t i = 0; i < n; i++) p[i] = colour;
    return;
  }
  const uint64_t eight = EveryByte * colour;
  for (size_t i = 0; i + 8 <= n; i += 8) std::memcpy(p + i, &eight, 8);
  std::memcpy(p + n - 8, &eight, 8);
}

// One row of the fill pattern from x1 to x2: the pattern's colours repeat every 8 pixels,
// aligned to the screen. Eight pixels a step, each step's eight the row's eight turned to
// start at its own x (the last step may overlap the one before).
void FillPatternSpan(uint8_t* row, int x1, int x2, int y) {
  const uint8_t bits = FillPatterns[G.fillPattern][y & 7];
  const size_t n = size_t(x2 - x1 + 1);
  if (bits == 0x00 || bits == 0xFF) {
    PutColour(row + x1, n, bits ? uint8_t(G.fillColour) : 0);
    return;
  }
  const uint64_t eight = GlyphRows.ones[bits] * uint8_t(G.fillColour);  // x mod 8 = 0 .. 7
  auto from = [&](int x) { return std::rotr(eight, 8 * (x & 7)); };
  uint8_t* p = row + x1;
  if (n < 8) {
    for (size_t i = 0; i < n; i++) p[i] = uint8_t(eight >> (8 * ((x1 + int(i)) & 7)));
    return;
  }
  const uint64_t first = from(x1);  // x1 + i has the same phase for every i a multiple of 8
  for (size_t i = 0; i + 8 <= n; i += 8) std::memcpy(p + i, &first, 8);
  const uint64_t last = from(x2 - 7);
  std::memcpy(p + n - 8, &last, 8);
}

// A filled rectangle in screen coordinates, clipped, in the fill pattern or one colour.
void FillScreenRect(int x1, int y1, int x2, int y2, bool pattern, uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 < ClipX1) x1 = ClipX1;
  if (y1 < ClipY1) y1 = ClipY1;
  if (x2 > ClipX2) x2 = ClipX2;
  if (y2 > ClipY2) y2 = ClipY2;
  if (x1 > x2 || y1 > y2) return;
  if (x1 == x2 && !pattern) {  // a column: a line along it
    for (int y = y1; y <= y2; y++) Page()[y][x1] = colour;
    return;
  }
  for (int y = y1; y <= y2; y++) {
    uint8_t* row = Page()[y];
    if (pattern) FillPatternSpan(row, x1, x2, y);
    else PutColour(row + x1, size_t(x2 - x1 + 1), colour);
  }
}

// A line in screen coordinates, endpoints included, in the current colour: Bresenham's
// steps, a pixel where the style pattern's bit is set (most significant first), widened
// by `half` pixels on either side: above and below for lines nearer horizontal, left and
// right for lines nearer vertical.
void Segment(int x1, int y1, int x2, int y2, unsigned pattern, int half) {
  // A solid line along a row or a column sets the same pixels as the steps would, at once.
  if ((pattern & 0xFFFF) == 0xFFFF && (y1 == y2 || x1 == x2)) {
    const bool along = y1 == y2;
    if (along) FillScreenRect(x1, y1 - half, x2, y2 + half, false, uint8_t(G.colour));
    else FillScreenRect(x1 - half, y1, x2 + half, y2, false, uint8_t(G.colour));
    return;
  }
  int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
  bool horizontal = dx >= dy;
  int err = dx - dy;
  int x = x1, y = y1;
  for (int i = 0;; i++) {
    if (pattern & (0x8000u >> (i & 15))) {
      for (int w = -half; w <= half; w++) {
        if (horizontal) Plot(x, y + w, G.colour);
        else Plot(x + w, y, G.colour);
      }
    }
    if (x == x2 && y == y2) break;
    int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += stepX;
    }
    if (e2 < dx) {
      err += dx;
      y += stepY;
    }
  }
}

// A line in the current style and width (3 pixels: one more on either side).
void ScreenLine(int x1, int y1, int x2, int y2) {
  unsigned pattern = G.lineStyle == 4 ? (G.linePattern & 0xFFFF) : LinePatterns[G.lineStyle];
  Segment(x1, y1, x2, y2, pattern, G.thickness == THICK_WIDTH ? 1 : 0);
}

// Flood fill: a stamp per pixel marks what this fill has painted, so pattern pixels of any
// colour (even the border's) stop neither this fill nor cause it to run twice over a pixel.
uint16_t Visited[ScreenHeight][ScreenWidth];
uint16_t VisitStamp = 0;
struct Seed {
  int16_t x, y;
};
std::vector<Seed> SeedStack;

// Most fills are of a box drawn in the border's colour (a square of the diagram, a window):
// the seed's row reaches from border to border, and every row above and below it reaches
// just as far, open from end to end, until a row of border over its whole width. Such a
// region is the rectangle itself, so it is filled row by row without a stamp per pixel.
// Anything else (an opening, a border pixel inside) gives false, nothing painted.
// Whether n pixels from p hold the colour anywhere; whether all of them do. Eight pixels a
// step (the last step may overlap the one before): a byte of v ^ pattern is zero exactly
// where the pixel has the colour, and (w - 1s) & ~w & 80s is not zero exactly when a byte
// of w is.
inline uint64_t Pixels8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline bool SpanHolds(const uint8_t* p, size_t n, uint8_t colour) {
  if (n < 8) {
    for (size_t i = 0; i < n; i++)
      if (p[i] == colour) return true;
    return false;
  }
#ifdef __SSE2__
  if (n >= 16) {  // sixteen a step
    const __m128i c = _mm_set1_epi8(char(colour));
    __m128i any = _mm_setzero_si128();
    auto step16 = [&](const uint8_t* q) {
      any = _mm_or_si128(any, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), c));
    };
    for (size_t i = 0; i + 16 <= n; i += 16) step16(p + i);
    step16(p + n - 16);
    return _mm_movemask_epi8(any) != 0;
  }
#endif
  const uint64_t pattern = EveryByte * colour;
  uint64_t zero = 0;
  auto step = [&](const uint8_t* q) {
    const uint64_t w = Pixels8(q) ^ pattern;
    zero |= (w - EveryByte) & ~w & (EveryByte << 7);
  };
  for (size_t i = 0; i + 8 <= n; i += 8) step(p + i);
  step(p + n - 8);
  return zero != 0;
}
inline bool SpanAll(const uint8_t* p, size_t n, uint8_t colour) {
  if (n < 8) {
    for (size_t i = 0; i < n; i++)
      if (p[i] != colour) return false;
    return true;
  }
#ifdef __SSE2__
  if (n >= 16) {
    const __m128i c = _mm_set1_epi8(char(colour));
    __m128i all = _mm_cmpeq_epi8(c, c);
    auto step16 = [&](const uint8_t* q) {
      all = _mm_and_si128(all, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), c));
    };
    for (size_t i = 0; i + 16 <= n; i += 16) step16(p + i);
    step16(p + n - 16);
    return _mm_movemask_epi8(all) == 0xFFFF;
  }
#endif
  const uint64_t pattern = EveryByte * colour;
  uint64_t other = 0;
  for (size_t i = 0; i + 8 <= n; i += 8) other |= Pixels8(p + i) ^ pattern;
  other |= Pixels8(p + n - 8) ^ pattern;
  return other == 0;
}

#ifdef __SSE2__
// Bit i set where p[i] has the colour, for the 32 pixels from p.
inline uint32_t ColourMask32(const uint8_t* p, uint8_t colour) {
  const __m128i c = _mm_set1_epi8(char(colour));
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  return uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a, c))) |
         uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(b, c))) << 16;
}

// A small box closed by border pixels inside the clip on both ends (a square of the diagram):
// each row's span and both its ends in one look of 32 pixels. Rows are read from the pixel
// before the span; the box is such only where those 32 pixels lie within the page.
bool FillSmallBox(int left, int right, int seedY, uint8_t border) {
  uint8_t(*page)[ScreenWidth] = Page();
  const int bits = right - left + 3;
  const uint32_t within = bits == 32 ? ~0u : (1u << bits) - 1;
  const uint32_t ends = 1u | 1u << (bits - 1);
  const uint32_t span = within & ~ends;
  auto mask = [&](int y) { return ColourMask32(page[y] + left - 1, border) & within; };
  int top = seedY, bottom = seedY;
  while (top > ClipY1 && mask(top - 1) == ends) top--;
  if (top > ClipY1 && (mask(top - 1) & span) != span) return false;
  while (bottom < ClipY2 && mask(bottom + 1) == ends) bottom++;
  if (bottom < ClipY2 && (mask(bottom + 1) & span) != span) return false;
  // Each pattern row's pixels from left and up to right, then every row by two stores that
  // meet or overlap (a pattern repeats every 8 pixels, so 16 of them are twice 8).
  const uint8_t colour = uint8_t(G.fillColour);
  const int n = right - left + 1;
  const int wide = n >= 16 ? 16 : 8;
  __m128i first[8], last[8];
  for (int i = 0; i < 8; i++) {
    const uint64_t eight = GlyphRows.ones[FillPatterns[G.fillPattern][i]] * colour;
    const uint64_t a = std::rotr(eight, 8 * (left & 7)), b = std::rotr(eight, 8 * ((right + 1 - wide) & 7));
    first[i] = _mm_set1_epi64x(int64_t(a));
    last[i] = _mm_set1_epi64x(int64_t(b));
  }
  for (int y = top; y <= bottom; y++) {
    uint8_t* p = page[y] + left;
    const int phase = y & 7;
    if (n < 8) {
      uint64_t eight;
      std::memcpy(&eight, &first[phase], 8);
      for (int i = 0; i < n; i++) p[i] = uint8_t(eight >> (8 * i));
    } else if (wide == 8) {
      std::memcpy(p, &first[phase], 8);
      std::memcpy(p + n - 8, &last[phase], 8);
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), first[phase]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 16), last[phase]);
    }
  }
  return true;
}
#endif

bool FillBoxRegion(int seedX, int seedY, uint8_t border) {
  uint8_t(*page)[ScreenWidth] = Page();
  const uint8_t* seedRow = page[seedY];
  int left = seedX, right = seedX;
  while (left > ClipX1 && seedRow[left - 1] != border) left--;
#ifdef __SSE2__
  // The first border pixel to the right within 32, as the loop below would find it.
  if (seedX + 32 <= ScreenWidth) {
    const uint32_t found = ColourMask32(seedRow + seedX, border);
    if (found != 0) right = std::min(seedX + __builtin_ctz(found) - 1, ClipX2);
  }
#endif
  while (right < ClipX2 && seedRow[right + 1] != border) right++;
#ifdef __SSE2__
  // The rows' 32 pixels from left - 1 end inside the page's last row.
  if (left > ClipX1 && right < ClipX2 && right - left + 3 <= 32 && left - 1 + 32 <= ScreenWidth)
    return FillSmallBox(left, right, seedY, border);
#endif
  const size_t width = size_t(right - left + 1);
  // Whether row y is open over the span and closed at both ends; whether it is all border.
  auto openRow = [&](int y) {
    const uint8_t* row = page[y];
    return !SpanHolds(row + left, width, border) &&
           (left == ClipX1 || row[left - 1] == border) &&
           (right == ClipX2 || row[right + 1] == border);
  };
  auto closedRow = [&](int y) { return SpanAll(page[y] + left, width, border); };
  // Up and down while rows are open; the first other row must be border from end to end.
  int top = seedY, bottom = seedY;
  while (top > ClipY1 && openRow(top - 1)) top--;
  if (top > ClipY1 && !closedRow(top - 1)) return false;
  while (bottom < ClipY2 && openRow(bottom + 1)) bottom++;
  if (bottom < ClipY2 && !closedRow(bottom + 1)) return false;
  for (int y = top; y <= bottom; y++) FillPatternSpan(page[y], left, right, y);
  return true;
}

void ScreenFloodFill(int seedX, int seedY, int border) {
  if (seedX < ClipX1 || seedX > ClipX2 || seedY < ClipY1 || seedY > ClipY2) return;
  uint8_t(*page)[ScreenWidth] = Page();
  if (page[seedY][seedX] == border) return;
  if (FillBoxRegion(seedX, seedY, uint8_t(border))) return;
  if (++VisitStamp == 0) {
    std::memset(Visited, 0, sizeof Visited);
    VisitStamp = 1;
  }
  const uint16_t stamp = VisitStamp;
  auto open = [&](int x, int y) { return Visited[y][x] != stamp && page[y][x] != border; };
  SeedStack.clear();
  SeedStack.push_back({int16_t(seedX), int16_t(seedY)});
  while (!SeedStack.empty()) {
    Seed s = SeedStack.back();
    SeedStack.pop_back();
    int y = s.y;
    if (!open(s.x, y)) continue;
    int left = s.x, right = s.x;
    while (left > ClipX1 && open(left - 1, y)) left--;
    while (right < ClipX2 && open(right + 1, y)) right++;
    uint8_t colours[8];
    PatternRow(y, colours);
    for (int x = left; x <= right; x++) {
      Visited[y][x] = stamp;
      page[y][x] = colours[x & 7];
    }
    for (int ny = y - 1; ny <= y + 1; ny += 2) {
      if (ny < ClipY1 || ny > ClipY2) continue;
      int x = left;
      while (x <= right) {
        if (!open(x, ny)) {
          x++;
          continue;
        }
        SeedStack.push_back({int16_t(x), int16_t(ny)});
        while (x <= right && open(x, ny)) x++;
      }
    }
  }
}

// Text in the 8 x 8 bitmap font: set pixels in the current colour, each scaled to
// size x size pixels; the cell's top-left at (x, y) in screen coordinates.
void BitmapText(int x, int y, const std::string& text) {
  int n = G.size;
  for (unsigned char ch : text) {
    const uint8_t* glyph = Font8x8[ch];
    // A cell at size 1 wholly inside the clip: its set pixels a row at a time.
    if (n == 1 && x >= ClipX1 && x + 7 <= ClipX2 && y >= ClipY1 && y + 7 <= ClipY2) {
      uint8_t* p = &Page()[y][x];
      const uint8_t colour = uint8_t(G.colour);
      for (int row = 0; row < 8; row++, p += ScreenWidth) SetGlyphRow(p, glyph[row], colour);
      x += 8;
      continue;
    }
    for (int row = 0; row < 8; row++) {
      uint8_t bits = glyph[row];
      if (!bits) continue;
      for (int col = 0; col < 8; col++) {
        if (!(bits & (0x80 >> col))) continue;
        int px = x + col * n, py = y + row * n;
        for (int j = 0; j < n; j++)
          for (int i = 0; i < n; i++) Plot(px + i, py + j, G.colour);
      }
    }
    x += 8 * n;
  }
}

// The stroked fonts' scaling. Hershey glyphs have capitals from y -12 to the baseline at
// y 9. Each font's scale is given at its reference size; size n scales in proportion.
// A glyph starts at pen = round(units of the text before it * scaleX) and is drawn about
// the middle of its advance; y = top + round((hy - top units) * scaleY). textheight is the
// baseline's offset from the top.
// The small font's glyphs are fitted to the pixel grid: a glyph's ink is scaled to a whole
// number of pixels (its Hershey width * scaleX * inkWidth) whose first and last columns
// take its leftmost and rightmost strokes. At the few pixels of a clue number this keeps
// the bowls of 6, 8 and 9 apart instead of rounding them into boxes.
struct StrokeMetrics {
  const StrokeFontData* data;
  int referenceSize;
  double scaleX, scaleY;  // pixels per Hershey unit at the reference size
  double gapPixels;       // pixels above the capitals at the reference size
  double inkWidth;        // the glyphs' width against their advance, 1 as designed
  bool gridFit;
};

constexpr double CapitalTop = -12, Baseline = 9;

// Small font at size 2: "W" (24 units) 5 pixels wide, the (tabular) figures as wide,
// digits (21 units high) on 6 rows starting 2 rows below the text's top, their ink 4
// pixels wide. Triplex at size 1: the title banner (933 units) 520 pixels wide, capitals
// on 17 rows below a 3-row gap; the other faces alike.
constexpr double TriplexScaleX = 520.0 / 933.0;
const StrokeMetrics StrokeFonts[5] = {
    {nullptr, 1, 0, 0, 0, 1, false},
    {&TriplexStrokes, 1, TriplexScaleX, 16.0 / 21.0, 3, 1, false},
    {&SmallStrokes, 2, 5.0 / 24.0, 5.0 / 21.0, 2, 1.37, true},
    {&SansStrokes, 1, TriplexScaleX, 16.0 / 21.0, 3, 1, false},
    {&GothicStrokes, 1, TriplexScaleX, 16.0 / 21.0, 3, 1, false},
};

inline int RoundPixels(double v) { return int(std::floor(v + 0.5 + 1e-9)); }

struct StrokeScale {
  double sx, sy, top;  // top: the Hershey y at the text's top row
};

StrokeScale CurrentStrokeScale() {
  const StrokeMetrics& m = StrokeFonts[G.font];
  double factor = double(G.size) / m.referenceSize;
  StrokeScale s;
  s.sx = m.scaleX * factor;
  s.sy = m.scaleY * factor;
  s.top = CapitalTop - m.gapPixels * factor / s.sy;
  return s;
}

const StrokeGlyph* GlyphOf(const StrokeFontData& data, unsigned char ch) {
  if (ch < 32 || ch > 126) ch = ' ';
  return &data.glyphs[ch - 32];
}

int StrokeAdvanceUnits(const std::string& text) {
  const StrokeFontData& data = *StrokeFonts[G.font].data;
  int units = 0;
  for (unsigned char ch : text) {
    const StrokeGlyph* g = GlyphOf(data, ch);
    units += g->right - g->left;
  }
  return units;
}

// Where a glyph's strokes go across: px = start + (hx - from) * perUnit, rounded.
struct GlyphColumns {
  double start, from, perUnit;
};

GlyphColumns ColumnsOf(const StrokeFontData& data, const StrokeGlyph* g, int penX,
                       const StrokeScale& s, const StrokeMetrics& m) {
  const double advance = g->right - g->left;
  const double centre = (g->left + g->right) / 2.0;
  if (!m.gridFit) return {penX + advance / 2.0 * s.sx, centre, s.sx * m.inkWidth};
  int left = 127, right = -127;
  for (int i = 0; i < g->count; i++) {
    const StrokePoint& p = data.points[g->first + i];
    if (p.x == StrokePenUp) continue;
    left = std::min<int>(left, p.x);
    right = std::max<int>(right, p.x);
  }
  if (right <= left) return {penX + advance / 2.0 * s.sx, centre, 0};
  int ink = std::max(2, RoundPixels((right - left) * s.sx * m.inkWidth));
  int room = RoundPixels(advance * s.sx);
  int first = penX + std::max(0, (room - ink) / 2);
  return {double(first), double(left), double(ink - 1) / (right - left)};
}

// The strokes of a text in the current stroked font, from (x, y) in screen coordinates: each
// pen-down step from one point to the next, to stroke(x1, y1, x2, y2).
template <class Stroke>
void WalkStrokes(int x, int y, const std::string& text, Stroke stroke) {
  const StrokeMetrics& m = StrokeFonts[G.font];
  const StrokeFontData& data = *m.data;
  StrokeScale s = CurrentStrokeScale();
  int pen = 0;  // units along the text
  for (unsigned char ch : text) {
    const StrokeGlyph* g = GlyphOf(data, ch);
    // Each glyph starts on a whole pixel, so equal characters come out equal.
    int penX = x + RoundPixels(pen * s.sx);
    GlyphColumns columns = ColumnsOf(data, g, penX, s, m);
    bool down = false;
    int lastX = 0, lastY = 0;
    for (int i = 0; i < g->count; i++) {
      const StrokePoint& p = data.points[g->first + i];
      if (p.x == StrokePenUp) {
        down = false;
        continue;
      }
      int px = RoundPixels(columns.start + (p.x - columns.from) * columns.perUnit);
      int py = y + RoundPixels((p.y - s.top) * s.sy);
      if (down) stroke(lastX, lastY, px, py);
      lastX = px;
      lastY = py;
      down = true;
    }
    pen += g->right - g->left;
  }
}

void StrokedText(int x, int y, const std::string& text) {
  WalkStrokes(x, y, text, [](int x1, int y1, int x2, int y2) { Segment(x1, y1, x2, y2, 0xFFFF, 0); });  // solid, 1 pixel
}

// The box of the pixels a text would set from (x, y) in screen coordinates, before the clip:
// a stroke's pixels lie between its ends. False when it sets none.
bool InkBox(int x, int y, const std::string& text, int& x1, int& y1, int& x2, int& y2) {
  if (G.font == DEFAULT_FONT) {
    if (text.empty()) return false;
    x1 = x, y1 = y, x2 = x + 8 * G.size * int(text.size()) - 1, y2 = y + 8 * G.size - 1;
    return true;
  }
  bool any = false;
  WalkStrokes(x, y, text, [&](int a, int b, int c, int d) {
    if (!any) x1 = x2 = a, y1 = y2 = b, any = true;
    x1 = std::min({x1, a, c}), x2 = std::max({x2, a, c});
    y1 = std::min({y1, b, d}), y2 = std::max({y2, b, d});
  });
  return any;
}

void DrawText(int x, int y, const std::string& text) {
  int sx = G.viewX1 + x, sy = G.viewY1 + y;
  if (G.font == DEFAULT_FONT) BitmapText(sx, sy, text);
  else StrokedText(sx, sy, text);
  int x1, y1, x2, y2;
  if (InkBox(sx, sy, text, x1, y1, x2, y2)) Drew(x1, y1, x2, y2);
  Changed();
}

void DefaultState() {
  G = InitialState;
  UpdateClip();
}

}  // namespace

int registerbgidriver(int driver) { return driver < 0 ? 0 : driver; }
int registerbgifont(int font) { return font < 0 ? 0 : font; }

void initgraph(int* driver, int* mode, const char*) {
  bool screen = TheHost == nullptr || TheHost->OpenScreen();
  if (!screen) {
    G.result = grNotDetected;
    if (driver) *driver = grNotDetected;
    return;
  }
  DefaultState();
  if (driver) *driver = EGA;
  if (mode) *mode = EGAHI;
  std::memset(Pc.Pages, 0, sizeof Pc.Pages);
  for (int i = 0; i < 16; i++) Pc.Palette[i] = DefaultPaletteValue(i);
  Pc.DisplayedPage = 0;
  Pc.GraphicsMode = true;
  DrewEverywhere();
  Changed();
}

int graphresult() {
  int result = G.result;
  G.result = grOk;
  return result;
}

void closegraph() {
  if (!Pc.GraphicsMode) return;
  Pc.GraphicsMode = false;
  if (TheHost) TheHost->CloseScreen();
  Changed();
}

void cleardevice() {
  std::memset(Pc.Pages[0], 0, sizeof Pc.Pages[0]);
  G.cpX = G.cpY = 0;
  DrewEverywhere();
  Changed();
}

void setcolor(int colour) { G.colour = colour & 15; }
int getcolor() { return G.colour; }

void setbkcolor(int colour) {
  Pc.Palette[0] = DefaultPaletteValue(colour & 15);
  Changed();
}

void setpalette(int entry, int value) {
  if (entry < 0 || entry > 15) {
    G.result = grError;
    return;
  }
  Pc.Palette[entry] = uint8_t(value & 63);
  Changed();
}

void setfillstyle(int pattern, int colour) {
  if (pattern < 0 || pattern > 11) {
    G.result = grError;
    return;
  }
  G.fillPattern = pattern;
  G.fillColour = colour & 15;
}

void setlinestyle(int style, unsigned pattern, int thickness) {
  if (style < 0 || style > 4 || (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
    G.result = grError;
    return;
  }
  G.lineStyle = style;
  G.linePattern = style == 4 ? pattern : LinePatterns[style];
  G.thickness = thickness;
}

void getlinesettings(linesettingstype* settings) {
  settings->linestyle = G.lineStyle;
  settings->upattern = G.linePattern;
  settings->thickness = G.thickness;
}

void bar(int x1, int y1, int x2, int y2) {
  FillScreenRect(G.viewX1 + x1, G.viewY1 + y1, G.viewX1 + x2, G.viewY1 + y2, true, 0);
  Drew(G.viewX1 + x1, G.viewY1 + y1, G.viewX1 + x2, G.viewY1 + y2);
  Changed();
}

void rectangle(int x1, int y1, int x2, int y2) {
  int left = G.viewX1 + std::min(x1, x2), right = G.viewX1 + std::max(x1, x2);
  int top = G.viewY1 + std::min(y1, y2), bottom = G.viewY1 + std::max(y1, y2);
  // A thick outline's horizontal sides reach over the vertical ones, so the corners
  // come out square.
  int reach = G.thickness == THICK_WIDTH ? 1 : 0;
  ScreenLine(left - reach, top, right + reach, top);
  ScreenLine(left - reach, bottom, right + reach, bottom);
  ScreenLine(left, top, left, bottom);
  ScreenLine(right, top, right, bottom);
  Drew(left - 2, top - 2, right + 2, bottom + 2);
  Changed();
}

void line(int x1, int y1, int x2, int y2) {
  ScreenLine(G.viewX1 + x1, G.viewY1 + y1, G.viewX1 + x2, G.viewY1 + y2);
  Drew(G.viewX1 + std::min(x1, x2) - 2, G.viewY1 + std::min(y1, y2) - 2, G.viewX1 + std::max(x1, x2) + 2,
       G.viewY1 + std::max(y1, y2) + 2);
  Changed();
}

void floodfill(int x, int y, int border) {
  ScreenFloodFill(G.viewX1 + x, G.viewY1 + y, border & 15);
  DrewInClip();
  Changed();
}

int getpixel(int x, int y) {
  int sx = G.viewX1 + x, sy = G.viewY1 + y;
  if (sx < 0 || sx >= ScreenWidth || sy < 0 || sy >= ScreenHeight) return 0;
  return Pc.Pages[0][sy][sx];
}

unsigned imagesize(int x1, int y1, int x2, int y2) {
  return 4 + unsigned(std::abs(x2 - x1) + 1) * unsigned(std::abs(y2 - y1) + 1);
}

// n pixels copied; a short row (up to 32) by two loads and stores that meet or overlap.
inline void CopyPixels(uint8_t* to, const uint8_t* from, size_t n) {
  if (n > 32 || n < 8) {
    std::memcpy(to, from, n);
    return;
  }
  if (n >= 16) {
    uint8_t a[16], b[16];
    std::memcpy(a, from, 16);
    std::memcpy(b, from + n - 16, 16);
    std::memcpy(to, a, 16);
    std::memcpy(to + n - 16, b, 16);
    return;
  }
  uint64_t a, b;
  std::memcpy(&a, from, 8);
  std::memcpy(&b, from + n - 8, 8);
  std::memcpy(to, &a, 8);
  std::memcpy(to + n - 8, &b, 8);
}

void getimage(int x1, int y1, int x2, int y2, void* bitmap) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  uint8_t* out = static_cast<uint8_t*>(bitmap);
  const uint16_t width = uint16_t(x2 - x1 + 1), height = uint16_t(y2 - y1 + 1);
  std::memcpy(out, &width, 2);
  std::memcpy(out + 2, &height, 2);
  out += 4;
  const int sx = G.viewX1 + x1, sy = G.viewY1 + y1;
  // Pixels off the screen read as 0.
  if (sx >= 0 && sy >= 0 && sx + width <= ScreenWidth && sy + height <= ScreenHeight) {
    for (int j = 0; j < height; j++) CopyPixels(out + j * width, &Page()[sy + j][sx], width);
    return;
  }
  for (int j = 0; j < height; j++)
    for (int i = 0; i < width; i++) {
      const int x = sx + i, y = sy + j;
      const bool on = x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
      out[j * width + i] = on ? Page()[y][x] : 0;
    }
}

void putimage(int x, int y, const void* bitmap, int op) {
  if (op != COPY_PUT) return;
  const uint8_t* in = static_cast<const uint8_t*>(bitmap);
  uint16_t width, height;
  std::memcpy(&width, in, 2);
  std::memcpy(&height, in + 2, 2);
  in += 4;
  // Clipped: the columns and rows inside the clip.
  const int sx = G.viewX1 + x, sy = G.viewY1 + y;
  const int x1 = std::max(sx, ClipX1), x2 = std::min(sx + int(width) - 1, ClipX2);
  const int y1 = std::max(sy, ClipY1), y2 = std::min(sy + int(height) - 1, ClipY2);
  if (x1 == sx && x2 == sx + 17 && width == 18 && y1 == sy && y2 == sy + 14 && height == 15) {
    // The inside of a diagram square, the most common image, whole: a known shape.
    uint8_t* to = &Page()[sy][sx];
    for (int j = 0; j < 15; j++) std::memcpy(to + j * ScreenWidth, in + j * 18, 18);
  } else if (x1 == sx && x2 == sx + 17 && width == 18) {
    for (int py = y1; py <= y2; py++) std::memcpy(&Page()[py][x1], in + (py - sy) * 18, 18);
  } else {
    for (int py = y1; py <= y2 && x1 <= x2; py++)
      CopyPixels(&Page()[py][x1], in + (py - sy) * width + (x1 - sx), size_t(x2 - x1 + 1));
  }
  Drew(x1, y1, x2, y2);
  Changed();
}

#ifdef __SSE2__
// The rows from y1 to y2 (excluded) of 32 pixels from x: bit i of any set where some row has
// the colour at x + i, of all where every row has it.
void BoxRowsSse2(int x, int y1, int y2, uint8_t colour, uint32_t& any, uint32_t& all) {
  const __m128i c = _mm_set1_epi8(char(colour));
  auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  __m128i anyA = _mm_setzero_si128(), anyB = anyA, allA = _mm_cmpeq_epi8(anyA, anyA), allB = allA;
  for (int y = y1; y < y2; y++) {
    const __m128i a = _mm_cmpeq_epi8(load(Page()[y] + x), c), z = _mm_cmpeq_epi8(load(Page()[y] + x + 16), c);
    anyA = _mm_or_si128(anyA, a);
    anyB = _mm_or_si128(anyB, z);
    allA = _mm_and_si128(allA, a);
    allB = _mm_and_si128(allB, z);
  }
  any = uint32_t(_mm_movemask_epi8(anyA)) | uint32_t(_mm_movemask_epi8(anyB)) << 16;
  all = uint32_t(_mm_movemask_epi8(allA)) | uint32_t(_mm_movemask_epi8(allB)) << 16;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// The same, 32 pixels in one step, on a processor that has AVX2.
__attribute__((target("avx2"))) void BoxRowsAvx2(int x, int y1, int y2, uint8_t colour, uint32_t& any,
                                                 uint32_t& all) {
  const __m256i c = _mm256_set1_epi8(char(colour));
  __m256i anyRows = _mm256_setzero_si256(), allRows = _mm256_cmpeq_epi8(anyRows, anyRows);
  for (int y = y1; y < y2; y++) {
    const __m256i row = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(Page()[y] + x)), c);
    anyRows = _mm256_or_si256(anyRows, row);
    allRows = _mm256_and_si256(allRows, row);
  }
  any = uint32_t(_mm256_movemask_epi8(anyRows));
  all = uint32_t(_mm256_movemask_epi8(allRows));
}

// Asked once at start-up (the detection is run first, as this may come before its own set-up).
const bool HaveAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
#endif

bool closedbox(int x1, int y1, int x2, int y2, int border) {
  const int left = G.viewX1 + x1, top = G.viewY1 + y1, right = G.viewX1 + x2, bottom = G.viewY1 + y2;
  if (left < 0 || top < 0 || right < left + 2 || right >= ScreenWidth || bottom < top + 2 || bottom >= ScreenHeight)
    return false;
  uint8_t(*page)[ScreenWidth] = Page();
  const uint8_t b = uint8_t(border & 15);
  const size_t width = size_t(right - left - 1);  // the inside's
#ifdef __SSE2__
  if (right - left + 1 <= 32 && left + 32 <= ScreenWidth) {
    // The rows between as two 16-pixel halves: where any row has the colour, where all have.
    const int bits = right - left + 1;
    const uint32_t within = bits == 32 ? ~0u : (1u << bits) - 1;
    const uint32_t ends = 1u | 1u << (bits - 1), inside = within & ~ends;
    uint32_t any, all;
#if defined(__x86_64__) && defined(__GNUC__)
    if (HaveAvx2)
      BoxRowsAvx2(left, top + 1, bottom, b, any, all);
    else
#endif
      BoxRowsSse2(left, top + 1, bottom, b, any, all);
    any &= within;
    all &= within;
    const uint32_t topRow = ColourMask32(page[top] + left, b), bottomRow = ColourMask32(page[bottom] + left, b);
    return (any & inside) == 0 && (all & ends) == ends && (topRow & inside) == inside &&
           (bottomRow & inside) == inside;
  }
#endif
  if (!SpanAll(page[top] + left + 1, width, b) || !SpanAll(page[bottom] + left + 1, width, b)) return false;
  for (int y = top + 1; y < bottom; y++)
    if (page[y][left] != b || page[y][right] != b || SpanHolds(page[y] + left + 1, width, b)) return false;
  return true;
}

void putpixel(int x, int y, int colour) {
  Plot(G.viewX1 + x, G.viewY1 + y, colour & 15);
  Drew(G.viewX1 + x, G.viewY1 + y, G.viewX1 + x, G.viewY1 + y);
  Changed();
}

void setviewport(int x1, int y1, int x2, int y2, int clip) {
  if (x1 < 0 || y1 < 0 || x2 >= ScreenWidth || y2 >= ScreenHeight || x1 > x2 || y1 > y2) {
    G.result = grError;
    return;
  }
  G.viewX1 = x1;
  G.viewY1 = y1;
  G.viewX2 = x2;
  G.viewY2 = y2;
  G.clip = clip != 0;
  G.cpX = G.cpY = 0;
  UpdateClip();
}

void getviewsettings(viewporttype* view) {
  *view = {G.viewX1, G.viewY1, G.viewX2, G.viewY2, G.clip ? 1 : 0};
}

void clearviewport() {
  for (int y = G.viewY1; y <= G.viewY2; y++)
    std::memset(&Pc.Pages[0][y][G.viewX1], 0, size_t(G.viewX2 - G.viewX1 + 1));
  G.cpX = G.cpY = 0;
  NotePageDrawing(G.viewX1, G.viewY1, G.viewX2, G.viewY2);
  Changed();
}

void gettextsettings(textsettingstype* text) { *text = {G.font, G.direction, G.size}; }

bool textinkbox(int font, int size, int x, int y, const std::string& text, int* x1, int* y1, int* x2, int* y2) {
  const GraphicsState saved = G;
  settextstyle(font, HORIZ_DIR, size);
  const bool any = InkBox(G.viewX1 + x, G.viewY1 + y, text, *x1, *y1, *x2, *y2);
  G = saved;
  if (!any) return false;
  *x1 -= G.viewX1, *x2 -= G.viewX1, *y1 -= G.viewY1, *y2 -= G.viewY1;
  return true;
}

void settextstyle(int font, int direction, int size) {
  if (font < DEFAULT_FONT || font > GOTHIC_FONT) {
    G.result = grError;
    return;
  }
  G.font = font;
  G.direction = direction;
  G.size = size < 1 ? 1 : (size > 10 ? 10 : size);
}

void outtextxy(int x, int y, const std::string& text) { DrawText(x, y, text); }

void outtext(const std::string& text) {
  DrawText(G.cpX, G.cpY, text);
  G.cpX += textwidth(text);
}

int textwidth(const std::string& text) {
  if (G.font == DEFAULT_FONT) return 8 * G.size * int(text.size());
  return RoundPixels(StrokeAdvanceUnits(text) * CurrentStrokeScale().sx);
}

int textheight(const std::string&) {
  if (G.font == DEFAULT_FONT) return 8 * G.size;
  StrokeScale s = CurrentStrokeScale();
  return RoundPixels((Baseline - s.top) * s.sy);
}

void moveto(int x, int y) {
  G.cpX = x;
  G.cpY = y;
}

void moverel(int dx, int dy) {
  G.cpX += dx;
  G.cpY += dy;
}

int getx() { return G.cpX; }
int gety() { return G.cpY; }
int getmaxx() { return ScreenWidth - 1; }
int getmaxy() { return ScreenHeight - 1; }
