// The fonts as converted at build time: the code page 437 bitmap glyphs and the sizes of
// the stroked fonts where the screens depend on them.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/font_data.h"
#include "platform/graphics_library.h"
#include "platform/pc.h"

namespace {

template <size_t H>
bool Empty(const uint8_t (&glyph)[H]) {
  for (uint8_t row : glyph)
    if (row) return false;
  return true;
}

template <size_t H>
bool Same(const uint8_t (&a)[H], const uint8_t* b) {
  for (size_t i = 0; i < H; i++)
    if (a[i] != b[i]) return false;
  return true;
}

// The 256 glyphs of a PSF1 console font as the file has them.
std::vector<uint8_t> ConsoleFont(const char* path, int height) {
  std::vector<uint8_t> data(4 + 256 * size_t(height));
  gzFile file = gzopen(path, "rb");
  EXPECT_NE(file, nullptr) << path;
  if (!file) return {};
  int n = gzread(file, data.data(), unsigned(data.size()));
  gzclose(file);
  EXPECT_EQ(n, int(data.size()));
  return std::vector<uint8_t>(data.begin() + 4, data.end());
}

TEST(BitmapFonts, EveryPrintableAsciiCharacterHasInkAndSpaceHasNone) {
  for (int c = 33; c < 127; c++) {
    EXPECT_FALSE(Empty(Font8x8[c])) << c;
    EXPECT_FALSE(Empty(Font8x14[c])) << c;
  }
  EXPECT_TRUE(Empty(Font8x8[' ']));
  EXPECT_TRUE(Empty(Font8x14[' ']));
  EXPECT_TRUE(Empty(Font8x8[0]));
}

TEST(BitmapFonts, FullBlockFillsTheCell) {
  for (uint8_t row : Font8x8[0xDB]) EXPECT_EQ(row, 0xFF);
  for (uint8_t row : Font8x14[0xDB]) EXPECT_EQ(row, 0xFF);
}

TEST(BitmapFonts, ArrowsAreFourDistinctGlyphs) {
  for (int a = 0x18; a <= 0x1B; a++) {
    EXPECT_FALSE(Empty(Font8x8[a])) << a;
    for (int b = a + 1; b <= 0x1B; b++) EXPECT_FALSE(Same(Font8x8[a], Font8x8[b])) << a << b;
  }
}

TEST(BitmapFonts, DoubleBoxCornerOpensRightAndDown) {
  // 0xC9: the top-left corner of a double box, reaching the cell's right and bottom edges.
  auto check = [](const uint8_t* glyph, int height) {
    EXPECT_EQ(glyph[0], 0);
    EXPECT_NE(glyph[height - 1], 0);
    int reachesRight = 0, reachesLeft = 0;
    for (int row = 0; row < height; row++) {
      reachesRight += glyph[row] & 0x01;
      reachesLeft += (glyph[row] & 0x80) != 0;
    }
    EXPECT_EQ(reachesRight, 2);  // the two horizontal lines
    EXPECT_EQ(reachesLeft, 0);
    EXPECT_EQ(glyph[height - 1] & 0x80, 0);
  };
  check(Font8x8[0xC9], 8);
  check(Font8x14[0xC9], 14);
}

TEST(BitmapFonts, CodePage437GlyphsReplaceTheDanishOnes) {
  // cp865 has o-slash, O-slash and currency sign where code page 437 has cent, yen and ».
  std::vector<uint8_t> cp865x8 = ConsoleFont("/usr/share/consolefonts/cp865-8x8.psf.gz", 8);
  std::vector<uint8_t> cp865x14 = ConsoleFont("/usr/share/consolefonts/cp865-8x14.psf.gz", 14);
  ASSERT_FALSE(cp865x8.empty());
  ASSERT_FALSE(cp865x14.empty());
  for (int code = 0; code < 256; code++) {
    bool substituted = code == 0x9B || code == 0x9D || code == 0xAF;
    EXPECT_EQ(Same(Font8x8[code], &cp865x8[size_t(code) * 8]), !substituted) << code;
    EXPECT_EQ(Same(Font8x14[code], &cp865x14[size_t(code) * 14]), !substituted) << code;
    if (substituted) {
      EXPECT_FALSE(Empty(Font8x8[code])) << code;
      EXPECT_FALSE(Empty(Font8x14[code])) << code;
    }
  }
  // » is two chevrons pointing right: symmetric top to bottom.
  const uint8_t* guillemet = Font8x8[0xAF];
  EXPECT_EQ(guillemet[1], guillemet[5]);
  EXPECT_EQ(guillemet[2], guillemet[4]);
}

TEST(StrokeFonts, EveryFontHasNinetyFiveGlyphsWithStrokes) {
  for (const StrokeFontData* font : {&TriplexStrokes, &SmallStrokes, &SansStrokes, &GothicStrokes}) {
    EXPECT_EQ(font->glyphs[0].count, 0);  // space
    for (int c = 33; c < 127; c++) {
      const StrokeGlyph& g = font->glyphs[c - 32];
      EXPECT_GT(g.count, 1) << c;
      EXPECT_LT(g.left, g.right) << c;
      EXPECT_NE(font->points[g.first].x, StrokePenUp) << c;
    }
  }
}

// The ink of what was drawn on page 0: its bounding box, or left > right when none.
struct Ink {
  int left = 9999, top = 9999, right = -1, bottom = -1;
};

Ink InkOf(int colour) {
  Ink ink;
  for (int y = 0; y < ScreenHeight; y++)
    for (int x = 0; x < ScreenWidth; x++)
      if (Pc.Pages[0][y][x] == colour) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

class StrokedText : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPc();
    int driver = EGA, mode = EGAHI;
    initgraph(&driver, &mode, "");
    setcolor(11);
  }
};

TEST_F(StrokedText, SmallFontNumberFitsTheTopOfASquare) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 2);
  // The number area of a square: X .. X + 3 * textwidth("W") must stay left of the grid
  // line at X + 17, and Y .. Y + textheight("a") - 2 is the number's six rows.
  EXPECT_EQ(textwidth("W"), 5);
  EXPECT_EQ(textheight("a"), 7);
  const int x = 22, y = 19;  // the origin of square (2, 2)
  outtextxy(x, y - 2, "255");
  Ink ink = InkOf(11);
  EXPECT_GE(ink.left, x);
  EXPECT_LT(ink.right, x + 16);
  EXPECT_EQ(ink.top, y);
  EXPECT_EQ(ink.bottom, y + 5);
}

TEST_F(StrokedText, EverySmallDigitIsSixRowsHigh) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 2);
  for (char digit = '0'; digit <= '9'; digit++) {
    cleardevice();
    outtextxy(100, 50, std::string(1, digit));
    Ink ink = InkOf(11);
    EXPECT_EQ(ink.top, 52) << digit;
    EXPECT_EQ(ink.bottom, 57) << digit;
    EXPECT_GE(ink.left, 100) << digit;
    EXPECT_LT(ink.right, 100 + textwidth(std::string(1, digit))) << digit;
  }
}

TEST_F(StrokedText, NeighbouringSmallDigitsDoNotTouch) {
  // Each digit of a number keeps an empty column before the next.
  settextstyle(SMALL_FONT, HORIZ_DIR, 2);
  outtextxy(100, 50, "888");
  int columns = 0, runs = 0;
  bool inRun = false;
  for (int x = 100; x < 120; x++) {
    bool any = false;
    for (int y = 50; y < 60; y++) any |= Pc.Pages[0][y][x] == 11;
    columns += any;
    if (any && !inRun) runs++;
    inRun = any;
  }
  EXPECT_EQ(runs, 3);
  EXPECT_GE(columns, 6);
}

// A clue number must be read at a glance: every two digits of the small font at size 2
// differ in at least three pixels (bowls rounded into boxes made 6, 8 and 9 one shape).
TEST_F(StrokedText, SmallDigitsAreToldApart) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 2);
  std::vector<std::vector<bool>> shapes;
  for (char digit = '0'; digit <= '9'; digit++) {
    cleardevice();
    outtextxy(100, 50, std::string(1, digit));
    std::vector<bool> shape;
    for (int y = 50; y < 60; y++)
      for (int x = 100; x < 106; x++) shape.push_back(Pc.Pages[0][y][x] == 11);
    shapes.push_back(shape);
  }
  for (int a = 0; a < 10; a++)
    for (int b = a + 1; b < 10; b++) {
      int differ = 0;
      for (size_t i = 0; i < shapes[a].size(); i++) differ += shapes[a][i] != shapes[b][i];
      EXPECT_GE(differ, 3) << "digits " << a << " and " << b;
    }
}

TEST_F(StrokedText, TriplexBannerAndVersionLineFitTheTitlePanel) {
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 1);
  const std::string banner = "  PLORIN  -  Diagramless Crossword Puzzle Program";
  int width = textwidth(banner);
  EXPECT_GT(width, 400);
  EXPECT_LT(width, 540);
  outtextxy(60, 60, banner);
  Ink bannerInk = InkOf(11);
  EXPECT_LT(bannerInk.right, 600);
  EXPECT_GT(bannerInk.right, 500);
  EXPECT_GE(bannerInk.top, 60);

  int h = textheight("X");
  setcolor(12);
  outtextxy(60, 65 + h, "      Version 1.0");
  Ink versionInk = InkOf(12);
  EXPECT_LT(versionInk.bottom, 115);
  EXPECT_GT(versionInk.top, bannerInk.bottom);  // the lines do not run into each other
  EXPECT_GE(versionInk.bottom - versionInk.top, 12);  // a banner, not a footnote
}

TEST_F(StrokedText, OuttextAdvancesByTextwidthInEveryFont) {
  for (int font : {TRIPLEX_FONT, SMALL_FONT, SANS_SERIF_FONT, GOTHIC_FONT}) {
    settextstyle(font, HORIZ_DIR, font == SMALL_FONT ? 2 : 1);
    moveto(10, 100);
    outtext("Ab1");
    EXPECT_EQ(getx(), 10 + textwidth("Ab1")) << font;
    EXPECT_EQ(gety(), 100) << font;
  }
}

TEST_F(StrokedText, LargerSizesScaleInProportion) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  EXPECT_EQ(textwidth("W"), 10);
  EXPECT_EQ(textheight("a"), 14);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 1);
  int w1 = textwidth("Puzzle"), h1 = textheight("X");
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
  EXPECT_NEAR(textwidth("Puzzle"), 2 * w1, 1);
  EXPECT_NEAR(textheight("X"), 2 * h1, 1);
}

TEST_F(StrokedText, StrokedTextIsClippedAtTheViewport) {
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 1);
  setviewport(100, 100, 130, 110, 1);
  outtextxy(0, 0, "WWWW");
  Ink ink = InkOf(11);
  EXPECT_GE(ink.left, 100);
  EXPECT_LE(ink.right, 130);
  EXPECT_LE(ink.bottom, 110);
  EXPECT_GT(ink.right, 120);
}

}  // namespace
