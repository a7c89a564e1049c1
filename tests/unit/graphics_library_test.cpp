// The emulated graphics library's raster operations: flood fill, patterns, clipping, text
// placement, the current position, line widths, palette and viewport-relative pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/font_data.h"
#include "platform/graphics_library.h"
#include "platform/pc.h"
#include "platform/png_file.h"
#include "support/recording_host.h"

namespace {

// Reads page 0 in screen coordinates, row index first, whatever the viewport is. There is no range
// check, so x must stay in 0..639 and y in 0..349.
uint8_t Px(int x, int y) { return Pc.Pages[0][y][x]; }

// How many pixels of page 0 have this colour inside the inclusive rectangle.
int CountColour(int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) n += Px(x, y) == colour;
  return n;
}

// Comparing this with CountColour over one rectangle proves that nothing was drawn outside it:
// when both give 40 * 11, no pixel strayed.
int CountNonZero() {
  return ScreenWidth * ScreenHeight - CountColour(0, 0, ScreenWidth - 1, ScreenHeight - 1, 0);
}

// The reference for SLASH_FILL, in screen coordinates. On row 0, x = 0, 1, 2 get the colour and x
// = 3..7 get 0, and each row down shifts the stripe one pixel left. The gaps are painted with 0,
// not left as they were. The sum x + y must not be negative, or the remainder would be negative
// too and count as stripe.
uint8_t SlashColour(int x, int y, int colour) { return (x + y) % 8 < 3 ? uint8_t(colour) : 0; }

// Gives each test a reset machine in graphics mode. The tests lean on the state initgraph leaves:
// drawing colour 15, the full-screen viewport with clipping, the 8 x 8 font at size 1 and thin
// lines.
class Graphics : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPc();
    int driver = EGA, mode = EGAHI;
    initgraph(&driver, &mode, "");
    // Reading the result also resets it to grOk. A fatal failure here makes gtest skip the test
    // body, so no test draws without a screen.
    ASSERT_EQ(graphresult(), grOk);
  }
};

// A yellow frame around (10, 10) .. (30, 25), the interior full of other colours.
void DrawCluttered() {
  // Nothing inside the frame may use colour 14: the fill stops at that colour alone, so a yellow
  // pixel inside would be left unpainted and upset the counts.
  setcolor(14);
  rectangle(10, 10, 30, 25);
  setcolor(3);
  line(12, 12, 28, 23);
  putpixel(20, 20, 12);
  setfillstyle(SOLID_FILL, 11);
  bar(25, 12, 28, 14);
  // The two outside pixels show a leak: a fill that escaped the frame would paint over them.
  putpixel(5, 5, 9);  // outside
  putpixel(31, 18, 2);  // just outside the right side
}

TEST_F(Graphics, FloodFillPaintsOverEveryColourInsideUpToTheBorder) {
  DrawCluttered();
  setfillstyle(SOLID_FILL, 7);
  floodfill(15, 15, 14);
  // The interior runs from 11 to 29 and from 11 to 24, both ends included: 19 * 14 = 266 pixels.
  EXPECT_EQ(CountColour(11, 11, 29, 24, 7), 19 * 14);
  EXPECT_EQ(CountColour(10, 10, 30, 25, 14), 2 * 21 + 2 * 14);  // the frame untouched
  EXPECT_EQ(Px(5, 5), 9);
  EXPECT_EQ(Px(31, 18), 2);
  // Interior 266, frame 70 and the two outside pixels make 338; any more would mean paint outside
  // the frame.
  EXPECT_EQ(CountNonZero(), 19 * 14 + 2 * 21 + 2 * 14 + 2);
}

TEST_F(Graphics, FloodFillDoesNotLeakThroughADiagonalOnePixelBorder) {
  // A triangle closed by a diagonal: 4-connected filling must not slip between its steps.
  setcolor(14);
  line(50, 50, 90, 50);
  line(50, 50, 50, 90);
  // The diagonal holds the pixels with x + y = 140. Its steps touch only at their corners, so a
  // fill that also moved diagonally would get through.
  line(90, 50, 50, 90);
  setfillstyle(SOLID_FILL, 7);
  floodfill(55, 55, 14);
  EXPECT_EQ(Px(55, 55), 7);
  EXPECT_EQ(Px(51, 87), 7);
  EXPECT_EQ(Px(80, 80), 0);
  // With x and y at least 51 and x + y at most 139, neither coordinate can pass 88. Equal counts
  // therefore mean that no filled pixel lies beyond that square.
  EXPECT_EQ(CountColour(0, 0, 639, 349, 7), CountColour(51, 51, 88, 88, 7));
  for (int y = 51; y < 90; y++)  // every pixel left of the diagonal is filled
    for (int x = 51; x + y < 140; x++) ASSERT_EQ(Px(x, y), 7) << x << "," << y;
}

TEST_F(Graphics, FloodFillFromABorderPixelDoesNothing) {
  DrawCluttered();
  setfillstyle(SOLID_FILL, 7);
  // The seed (10, 15) is on the frame's left side and already has the border colour, so there is
  // no region to fill.
  floodfill(10, 15, 14);
  EXPECT_EQ(CountColour(0, 0, 639, 349, 7), 0);
}

TEST_F(Graphics, PatternFillCoversTheRegionEvenWhenThePatternHoldsTheBorderColour) {
  DrawCluttered();
  // The slash in yellow on a yellow-bounded region: painted yellow pixels must neither
  // stop the fill nor make it run away.
  setfillstyle(SLASH_FILL, 14);
  // The fill must remember where it has been by something other than colour, since its own paint
  // can equal the border. For example (12, 12) has sum 24 and turns yellow, while (11, 11) has sum
  // 22, remainder 6, and turns 0.
  floodfill(15, 15, 14);
  for (int y = 11; y <= 24; y++)
    for (int x = 11; x <= 29; x++) ASSERT_EQ(Px(x, y), SlashColour(x, y, 14)) << x << "," << y;
  EXPECT_EQ(Px(5, 5), 9);
  EXPECT_EQ(Px(31, 18), 2);
}

TEST_F(Graphics, FloodFillStopsAtTheViewportClip) {
  setviewport(100, 100, 120, 110, 1);
  setfillstyle(SOLID_FILL, 7);
  // No pixel on the screen has colour 14, so the clip rectangle alone stops the fill. Its corners
  // are inclusive, hence 21 * 11.
  floodfill(5, 5, 14);
  EXPECT_EQ(CountColour(100, 100, 120, 110, 7), 21 * 11);
  EXPECT_EQ(CountNonZero(), 21 * 11);
}

TEST_F(Graphics, FloodFillOfEverySquareOfAFullDiagram) {
  // The diagram's grid: 23 x 21 squares of 19 x 16 pixels, yellow lines.
  setcolor(14);
  // The last lines fall at x = 23 * 19 + 1 = 438 and y = 21 * 16 + 1 = 337, so (439, 338) checked
  // below is the first pixel diagonally outside the grid.
  for (int i = 0; i <= 23; i++) line(i * 19 + 1, 1, i * 19 + 1, 21 * 16 + 1);
  for (int j = 0; j <= 21; j++) line(1, j * 16 + 1, 23 * 19 + 1, j * 16 + 1);
  setfillstyle(SOLID_FILL, 7);
  // The seed is two pixels right of and below the square's top-left line crossing: column 1 gives
  // 19 - 16 = 3, with its line at x = 1.
  for (int col = 1; col <= 23; col++)
    for (int row = 1; row <= 21; row++) floodfill(col * 19 - 16, row * 16 - 13, 14);
  // Each square keeps 18 x 15 pixels between its lines, which makes 483 * 270 = 130410.
  EXPECT_EQ(CountColour(0, 0, 639, 349, 7), 23 * 21 * 18 * 15);
  EXPECT_EQ(Px(0, 0), 0);
  EXPECT_EQ(Px(439, 338), 0);
}

TEST_F(Graphics, SlashPatternIsAlignedToTheScreen) {
  setfillstyle(SOLID_FILL, 7);
  bar(0, 0, 639, 349);
  setfillstyle(SLASH_FILL, 11);
  bar(0, 0, 15, 15);
  // The origin is chosen so that the two possible alignments differ: 101 + 53 = 154 leaves
  // remainder 2. A pattern counted from the viewport's corner would colour screen (102, 53), where
  // the screen-aligned one has remainder 3 and paints 0.
  setviewport(101, 53, 300, 200, 1);
  bar(0, 0, 20, 30);  // screen (101, 53) .. (121, 83)
  for (int y = 0; y <= 15; y++)
    for (int x = 0; x <= 15; x++) ASSERT_EQ(Px(x, y), SlashColour(x, y, 11)) << x << "," << y;
  for (int y = 53; y <= 83; y++)
    for (int x = 101; x <= 121; x++) ASSERT_EQ(Px(x, y), SlashColour(x, y, 11)) << x << "," << y;
  EXPECT_EQ(Px(122, 60), 7);
  EXPECT_EQ(Px(16, 3), 7);
}

TEST_F(Graphics, EmptyPatternPaintsColourZero) {
  setfillstyle(SOLID_FILL, 7);
  bar(0, 0, 20, 20);
  // The colour given with EMPTY_FILL is ignored: the 6 x 6 block becomes 0, not 7.
  setfillstyle(EMPTY_FILL, 7);
  bar(5, 5, 10, 10);
  EXPECT_EQ(CountColour(5, 5, 10, 10, 0), 36);
  EXPECT_EQ(Px(4, 5), 7);
}

TEST_F(Graphics, BarIsClippedAtTheScreenEdge) {
  setfillstyle(SOLID_FILL, 5);
  // Only columns 600..639 exist. Rows lie one after another in memory, so without clipping columns
  // 640..649 would land at the start of the next rows.
  bar(600, 10, 649, 20);
  EXPECT_EQ(CountColour(600, 10, 639, 20, 5), 40 * 11);
  EXPECT_EQ(CountNonZero(), 40 * 11);  // nothing wrapped into the next rows
  // From -5..3 by -5..2 only the 4 x 3 pixels at the screen's corner remain, added to the 440 of
  // the first bar.
  bar(-5, -5, 3, 2);
  EXPECT_EQ(CountColour(0, 0, 3, 2, 5), 4 * 3);
  EXPECT_EQ(CountNonZero(), 40 * 11 + 12);
}

TEST_F(Graphics, BarWithCornersSwappedFillsTheSameRectangle) {
  setfillstyle(SOLID_FILL, 5);
  bar(30, 40, 20, 35);
  EXPECT_EQ(CountColour(20, 35, 30, 40, 5), 11 * 6);
  EXPECT_EQ(CountNonZero(), 11 * 6);
}

TEST_F(Graphics, ViewportClipsBarLineAndText) {
  setviewport(100, 100, 199, 149, 1);
  setfillstyle(SOLID_FILL, 5);
  bar(-10, -10, 200, 200);
  EXPECT_EQ(CountColour(100, 100, 199, 149, 5), 100 * 50);
  EXPECT_EQ(CountNonZero(), 100 * 50);

  // Clears the page but keeps the viewport in force; the line and the text that follow are still
  // clipped by it.
  cleardevice();
  setcolor(9);
  line(-50, 20, 300, 20);
  EXPECT_EQ(CountColour(100, 120, 199, 120, 9), 100);
  EXPECT_EQ(CountNonZero(), 100);

  cleardevice();
  // The first block starts at screen (196, 145) and keeps 4 columns and 5 rows. The second starts
  // at x = 204, wholly outside.
  outtextxy(96, 45, "\xDB\xDB");  // the block straddles the right and the bottom edge
  EXPECT_EQ(CountColour(196, 145, 199, 149, 9), 4 * 5);
  EXPECT_EQ(CountNonZero(), 4 * 5);
}

TEST_F(Graphics, WithoutClippingDrawingLeavesTheViewportButNotTheScreen) {
  // With the last argument 0 the origin still moves, but only the screen's edges cut. The bar thus
  // covers x = 590..639 and y = 90..105, which is 50 * 16.
  setviewport(600, 100, 639, 149, 0);
  setfillstyle(SOLID_FILL, 5);
  bar(-10, -10, 60, 5);
  EXPECT_EQ(CountColour(590, 90, 639, 105, 5), 50 * 16);
  EXPECT_EQ(CountNonZero(), 50 * 16);
}

TEST_F(Graphics, OuttextxyPutsTheGlyphTopLeftAtThePoint) {
  setcolor(12);
  outtextxy(20, 30, "A");
  for (int row = 0; row < 8; row++)
    for (int col = 0; col < 8; col++) {
      // The highest bit of a row byte is the leftmost pixel.
      bool set = Font8x8['A'][row] & (0x80 >> col);
      ASSERT_EQ(Px(20 + col, 30 + row), set ? 12 : 0) << col << "," << row;
    }
  // Counting the font's own bits and comparing with the whole page shows that nothing was set
  // outside the 8 x 8 cell.
  int ink = 0;
  for (int row = 0; row < 8; row++) ink += __builtin_popcount(Font8x8['A'][row]);
  EXPECT_EQ(CountNonZero(), ink);
  EXPECT_GT(ink, 0);
}

TEST_F(Graphics, TextDrawsOnlyTheGlyphsSetPixels) {
  setfillstyle(SOLID_FILL, 7);
  bar(0, 0, 50, 50);
  setcolor(11);
  outtextxy(4, 6, "A");
  for (int row = 0; row < 8; row++)
    for (int col = 0; col < 8; col++) {
      bool set = Font8x8['A'][row] & (0x80 >> col);
      // Clear bits leave the gray bar showing through, so text over old text needs its cell wiped
      // first.
      ASSERT_EQ(Px(4 + col, 6 + row), set ? 11 : 7);
    }
}

TEST_F(Graphics, TextSizeScalesEachPixel) {
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
  EXPECT_EQ(textwidth("AB"), 32);
  EXPECT_EQ(textheight("AB"), 16);
  setviewport(10, 20, 300, 300, 1);
  outtextxy(5, 5, "A");
  for (int row = 0; row < 16; row++)
    for (int col = 0; col < 16; col++) {
      // Each font pixel becomes a 2 x 2 block, so halving the screen offset finds its bit.
      bool set = Font8x8['A'][row / 2] & (0x80 >> (col / 2));
      ASSERT_EQ(Px(15 + col, 25 + row), set ? 15 : 0);
    }
}

TEST_F(Graphics, DefaultFontMetrics) {
  EXPECT_EQ(textwidth("W"), 8);
  EXPECT_EQ(textwidth("Squares"), 56);
  EXPECT_EQ(textheight("X"), 8);
  EXPECT_EQ(textwidth(""), 0);
}

TEST_F(Graphics, OuttextAdvancesTheCurrentPosition) {
  setviewport(100, 50, 400, 200, 1);
  moveto(10, 20);
  outtext("AB");
  EXPECT_EQ(getx(), 10 + textwidth("AB"));
  EXPECT_EQ(gety(), 20);
  // B sits right after A, both relative to the viewport.
  for (int row = 0; row < 8; row++)
    for (int col = 0; col < 8; col++) {
      bool set = Font8x8['B'][row] & (0x80 >> col);
      // B's cell starts at 100 + 10 + 8 = 118 across and 50 + 20 = 70 down.
      ASSERT_EQ(Px(118 + col, 70 + row), set ? 15 : 0);
    }
  // Relative to where outtext ended: 10 + 16 - 8 = 18 and 20 + 5 = 25.
  moverel(-8, 5);
  EXPECT_EQ(getx(), 18);
  EXPECT_EQ(gety(), 25);
  // Unlike outtext, outtextxy neither uses nor moves the current position.
  outtextxy(0, 0, "XYZ");
  EXPECT_EQ(getx(), 18);
  moveto(3, 4);
  EXPECT_EQ(getx(), 3);
  EXPECT_EQ(gety(), 4);
}

TEST_F(Graphics, ClearingAndNewViewportsResetTheCurrentPosition) {
  moveto(30, 40);
  cleardevice();
  EXPECT_EQ(getx(), 0);
  EXPECT_EQ(gety(), 0);
  moveto(30, 40);
  setviewport(10, 10, 100, 100, 1);
  EXPECT_EQ(getx(), 0);
  moveto(30, 40);
  clearviewport();
  EXPECT_EQ(gety(), 0);
}

TEST_F(Graphics, ClearviewportClearsOnlyTheViewport) {
  setfillstyle(SOLID_FILL, 7);
  bar(0, 0, 639, 349);
  setviewport(450, 240, 639, 319, 1);
  clearviewport();
  EXPECT_EQ(CountColour(450, 240, 639, 319, 0), 190 * 80);
  EXPECT_EQ(CountNonZero(), 640 * 350 - 190 * 80);
}

TEST_F(Graphics, ThinLinesIncludeBothEndpoints) {
  line(10, 50, 40, 50);
  EXPECT_EQ(CountColour(10, 50, 40, 50, 15), 31);
  EXPECT_EQ(CountNonZero(), 31);
  cleardevice();
  // Drawn from right to left and upward, so the end points must be covered in this direction too.
  // With 10 across and 5 down, the line has 11 columns.
  line(10, 5, 0, 0);
  EXPECT_EQ(Px(0, 0), 15);
  EXPECT_EQ(Px(10, 5), 15);
  EXPECT_EQ(CountNonZero(), 11);  // one pixel per column of a shallow line
}

TEST_F(Graphics, ThickLinesWidenAcrossTheirDirection) {
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  linesettingstype s;
  getlinesettings(&s);
  EXPECT_EQ(s.thickness, THICK_WIDTH);
  EXPECT_EQ(s.linestyle, SOLID_LINE);
  // The extra rows 49 and 51 lie across the line; its ends are not lengthened, so the count stays
  // at 31 * 3.
  line(10, 50, 40, 50);
  EXPECT_EQ(CountColour(10, 49, 40, 51, 15), 31 * 3);
  EXPECT_EQ(CountNonZero(), 31 * 3);
  cleardevice();
  line(100, 10, 100, 40);
  EXPECT_EQ(CountColour(99, 10, 101, 40, 15), 31 * 3);
  EXPECT_EQ(CountNonZero(), 31 * 3);
}

TEST_F(Graphics, ThickRectangleCoversOnePixelEitherSideOfItsOutline) {
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  setcolor(5);
  rectangle(443, 3, 617, 235);
  for (int x : {441, 445, 615, 619}) EXPECT_EQ(Px(x, 100), 0) << x;
  for (int x : {442, 443, 444, 616, 617, 618}) EXPECT_EQ(Px(x, 100), 5) << x;
  for (int y : {1, 5, 233, 237}) EXPECT_EQ(Px(500, y), 0) << y;
  for (int y : {2, 3, 4, 234, 235, 236}) EXPECT_EQ(Px(500, y), 5) << y;
  // Four plain thick lines would miss this pixel: the top side starts at x = 443 and the left side
  // at y = 3. The rectangle has to fill its corners itself.
  EXPECT_EQ(Px(442, 2), 5);  // square corners
  EXPECT_EQ(Px(618, 236), 5);
  EXPECT_EQ(CountColour(445, 5, 615, 233, 5), 0);
}

TEST_F(Graphics, ThinRectangleIsItsOutlineOnly) {
  setcolor(14);
  rectangle(1, 1, 20, 17);
  // Two rows of 20, and two columns of the 15 rows between them, so that no corner is counted
  // twice.
  EXPECT_EQ(CountNonZero(), 2 * 20 + 2 * 15);
  EXPECT_EQ(Px(1, 1), 14);
  EXPECT_EQ(Px(20, 17), 14);
}

TEST_F(Graphics, BackgroundAndPalette) {
  setbkcolor(1);
  EXPECT_EQ(Pc.Palette[0], 0x01);
  // The value goes into the palette entry as it is, while setbkcolor takes a colour number and
  // translates it: colour 6 becomes 0x14 below.
  setpalette(15, 0x24);
  EXPECT_EQ(Pc.Palette[15], 0x24);
  // The page keeps the colour number 15; the palette is applied only when the picture is composed,
  // where this pixel comes out red.
  putpixel(3, 3, 15);
  std::vector<uint32_t> rgb(ScreenWidth * ScreenHeight);
  ComposePicture(rgb.data());
  EXPECT_EQ(rgb[3 * ScreenWidth + 3], 0xFF0000u);
  EXPECT_EQ(rgb[0], 0x0000AAu);  // colour 0 shows blue
  setbkcolor(6);
  EXPECT_EQ(Pc.Palette[0], 0x14);
}

TEST_F(Graphics, PaletteChangesBumpThePictureVersion) {
  // Only a change of the number is tested, not by how much it grows. Both a palette change and a
  // drawing must cause one.
  uint64_t before = Pc.PictureVersion;
  setpalette(15, 0x24);
  EXPECT_NE(Pc.PictureVersion, before);
  before = Pc.PictureVersion;
  bar(0, 0, 3, 3);
  EXPECT_NE(Pc.PictureVersion, before);
}

TEST_F(Graphics, PixelsAreRelativeToTheViewport) {
  setviewport(100, 100, 200, 150, 1);
  putpixel(5, 5, 9);
  EXPECT_EQ(Px(105, 105), 9);
  EXPECT_EQ(getpixel(5, 5), 9);
  putpixel(150, 5, 9);  // outside the viewport: clipped
  EXPECT_EQ(Px(250, 105), 0);
  // Written straight into the page, because putpixel would clip it. Screen (99, 99) is (-1, -1)
  // seen from the viewport.
  Pc.Pages[0][99][99] = 4;
  EXPECT_EQ(getpixel(-1, -1), 4);  // reading is not clipped to the viewport
  EXPECT_EQ(getpixel(-200, 0), 0);  // off the screen
  // These give the screen's limits, not the viewport's.
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 349);
}

TEST_F(Graphics, InitgraphStartsAfresh) {
  // Every setting is moved away from its default, and both pages are marked, so that anything
  // initgraph fails to reset shows up below.
  setcolor(3);
  setfillstyle(SLASH_FILL, 4);
  setviewport(10, 10, 20, 20, 1);
  settextstyle(SMALL_FONT, HORIZ_DIR, 2);
  setpalette(2, 0x3F);
  bar(0, 0, 5, 5);
  Pc.Pages[1][3][3] = 7;
  moveto(5, 5);
  int driver = EGA, mode = EGAHI;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_TRUE(Pc.GraphicsMode);
  EXPECT_EQ(CountNonZero(), 0);
  EXPECT_EQ(Pc.Pages[1][3][3], 0);
  EXPECT_EQ(Pc.Palette[2], 0x02);
  EXPECT_EQ(getcolor(), 15);
  EXPECT_EQ(getx(), 0);
  EXPECT_EQ(textheight("X"), 8);
  // No fill style has been set since initgraph, so covering the page with 15 proves that fill
  // style, fill colour and viewport are all back at their defaults.
  bar(-5, -5, 700, 400);  // solid white over the full-screen viewport
  EXPECT_EQ(CountColour(0, 0, 639, 349, 15), 640 * 350);
  closegraph();
  EXPECT_FALSE(Pc.GraphicsMode);
}

// Not built on the Graphics fixture, whose SetUp insists that initgraph succeeds.
TEST(GraphicsStart, NoScreenMeansNotDetected) {
  RecordingHostScope scope;
  scope.host.screen = false;
  int driver = EGA, mode = EGAHI;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grNotDetected);
  EXPECT_EQ(graphresult(), grOk);  // reading the result resets it
  EXPECT_FALSE(Pc.GraphicsMode);
}

TEST(GraphicsStart, RegistrationAlwaysSucceeds) {
  EXPECT_GE(registerbgidriver(EGA), 0);
  EXPECT_GE(registerbgifont(TRIPLEX_FONT), 0);
}

// Fills and bitmap text against plain references, pixel by pixel, on random pictures: boxes
// drawn in the border's colour (some with gaps, some with border pixels inside, some cut by
// the viewport), a seed anywhere. The reference flood fill visits four neighbours a pixel at
// a time; the reference text sets each glyph pixel that lies inside the clip.
TEST_F(Graphics, FillsAndTextMatchPlainReferencesOnRandomPictures) {
  // The fixed seed makes failures repeatable. Adding, removing or moving a draw of a random number
  // changes every picture after it.
  std::mt19937 rng(5);
  // Both ends are included, so uniform(0, 1) is a coin toss.
  auto uniform = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  for (int round = 0; round < 400; round++) {
    cleardevice();
    // A 100 x 80 corner of the screen, at the top left or the bottom right, holds it all.
    const int ox = round % 2 ? ScreenWidth - 100 : 0, oy = round % 2 ? ScreenHeight - 80 : 0;
    // Clipping is off here, but the origin still shifts. Boxes reach at most 60 + 25 = 85 across
    // and 40 + 20 = 60 down, so everything stays inside the 100 x 80 corner.
    setviewport(ox, oy, ox + 99, oy + 79, 0);
    for (int i = uniform(0, 60); i > 0; i--) putpixel(uniform(0, 80), uniform(0, 60), uniform(0, 15));
    const int border = uniform(1, 15);
    setcolor(border);
    for (int i = uniform(1, 4); i > 0; i--) {
      int x = uniform(0, 60), y = uniform(0, 40);
      rectangle(x, y, x + uniform(0, 25), y + uniform(0, 20));
    }
    // Border pixels become obstacles inside the boxes, and zeros may knock gaps into their sides.
    for (int i = uniform(0, 3); i > 0; i--) putpixel(uniform(0, 80), uniform(0, 60), uniform(0, 1) ? border : 0);
    const bool whole = uniform(0, 1);
    const int vx = ox + (whole ? 0 : uniform(0, 20)), vy = oy + (whole ? 0 : uniform(0, 20));
    // The right and bottom edges start at vx and vy, so a viewport can be a single pixel wide or
    // high.
    const int vx2 = whole ? ox + 99 : uniform(vx, ox + 90), vy2 = whole ? oy + 79 : uniform(vy, oy + 70);
    setviewport(vx, vy, vx2, vy2, 1);
    const int sx = uniform(0, 70), sy = uniform(0, 50);
    const bool slash = uniform(0, 1);
    const int fill = uniform(0, 15);

    // The copy is taken before the library fills or writes anything. Reference fill and reference
    // text are applied to it in the same order as the real calls.
    std::vector<uint8_t> expected(&Pc.Pages[0][0][0], &Pc.Pages[0][0][0] + ScreenWidth * ScreenHeight);
    auto at = [&](int x, int y) -> uint8_t& { return expected[size_t(y * ScreenWidth + x)]; };
    const int seedX = vx + sx, seedY = vy + sy;
    // The offsets sx and sy are never negative, so the seed can only miss the viewport to the
    // right or below. A seed outside it or on the border must leave the picture unchanged.
    if (seedX <= vx2 && seedY <= vy2 && at(seedX, seedY) != border) {
      // Visits are recorded apart from the colours, and painting waits until the region is
      // complete. Otherwise a fill in the border's colour would alter the test for the pixels
      // still to come.
      std::vector<bool> seen(expected.size());
      std::vector<std::pair<int, int>> todo = {{seedX, seedY}};
      std::vector<std::pair<int, int>> region;
      while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        // The range checks come first because the lookups after them need a position inside the
        // viewport.
        if (x < vx || x > vx2 || y < vy || y > vy2 || seen[size_t(y * ScreenWidth + x)] ||
            at(x, y) == border)
          continue;
        seen[size_t(y * ScreenWidth + x)] = true;
        region.push_back({x, y});
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
      }
      for (auto [x, y] : region) at(x, y) = slash ? SlashColour(x, y, fill) : uint8_t(fill);
    }
    setfillstyle(slash ? SLASH_FILL : SOLID_FILL, fill);
    floodfill(sx, sy, border);

    const int tx = uniform(-10, 80), ty = uniform(-10, 60), colour = uniform(0, 15);
    // Built from a list of characters, so a zero code is kept and the length is always 3. The
    // closing full block guarantees ink unless it is clipped away.
    const std::string text = {char(uniform(0, 255)), char(uniform(0, 255)), '\xDB'};
    for (size_t c = 0; c < text.size(); c++)
      for (int row = 0; row < 8; row++)
        for (int col = 0; col < 8; col++) {
          const int x = vx + tx + int(c) * 8 + col, y = vy + ty + row;
          // The cast to uint8_t matters where char is signed: codes from 128 up would otherwise
          // index the font with a negative number.
          if ((Font8x8[uint8_t(text[c])][row] & (0x80 >> col)) && x >= vx && x <= vx2 && y >= vy && y <= vy2)
            at(x, y) = uint8_t(colour);
        }
    setcolor(colour);
    outtextxy(tx, ty, text);

    // One comparison of 640 * 350 bytes settles a matching round; the slow loop below runs only to
    // name the first pixel that differs.
    if (std::memcmp(expected.data(), Pc.Pages[0], expected.size()) == 0) continue;
    for (int y = 0; y < ScreenHeight; y++)
      for (int x = 0; x < ScreenWidth; x++)
        ASSERT_EQ(int(Px(x, y)), int(at(x, y))) << "round " << round << " at " << x << ", " << y;
  }
}

// The test screen: the operations together, written as a PNG to look at.
TEST_F(Graphics, TestScreenPicture) {
  setbkcolor(1);
  // A 5 x 4 diagram: yellow grid lines, light gray squares, one slash-filled square.
  setcolor(14);
  for (int i = 1; i <= 6; i++) line((i - 1) * 19 + 1, 1, (i - 1) * 19 + 1, 4 * 16 + 1);
  for (int j = 1; j <= 5; j++) line(1, (j - 1) * 16 + 1, 5 * 19 + 1, (j - 1) * 16 + 1);
  setfillstyle(SOLID_FILL, 7);
  for (int col = 1; col <= 5; col++)
    for (int row = 1; row <= 4; row++) floodfill(col * 19 - 16, row * 16 - 13, 14);
  setfillstyle(SLASH_FILL, 11);
  // Refills square (2, 2), which is gray already. The fill goes by the yellow lines, so the old
  // gray does not stop it.
  floodfill(2 * 19 - 16, 2 * 16 - 13, 14);
  // Square (1, 1): number 123 in the small font, letter A below it.
  settextstyle(SMALL_FONT, HORIZ_DIR, 2);
  setcolor(11);
  outtextxy(3, 1, "123");
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  setcolor(7);
  // The full block in gray wipes the character's cell before the letter is drawn, as text sets
  // only its own pixels.
  outtextxy(7, 9, "\xDB");
  setcolor(11);
  outtextxy(7, 9, "A");
  // Square (3, 1): number 255, (4, 1): 88.
  settextstyle(SMALL_FONT, HORIZ_DIR, 2);
  // Squares are 19 wide, so the third starts two squares after the first: 3 + 38 = 41, and the
  // fourth at 60.
  outtextxy(41, 1, "255");
  outtextxy(60, 1, "88");
  // A thick panel with the title banner in triplex and a line of 8 x 8 text.
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  setcolor(5);
  rectangle(47, 97, 603, 173);
  setfillstyle(SOLID_FILL, 6);
  // Must come before the title text: the fill stops only at colour 5 and would paint over letters
  // in colour 1.
  floodfill(100, 120, 5);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  setcolor(1);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 1);
  outtextxy(60, 107, "  PLORIN  -  Diagramless Crossword Puzzle Program");
  outtextxy(60, 112 + textheight("X"), "      Version 1.0");
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  // A hex escape swallows all hex digits that follow it, so each one here is followed by a space,
  // a backslash or the closing quote. Keep it so when editing the text.
  outtextxy(60, 162, "Dimensions: 21 across & 21 down. \x18\x19\x1A\x1B \x9B\x9D\xAF \xC9\xCD\xBB");
  setcolor(15);
  outtextxy(120, 20, "8x8 text: The quick brown fox jumps over the lazy dog 0123456789");
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 1);
  outtextxy(120, 190, "Sans-serif: The quick brown fox 0123456789");
  settextstyle(GOTHIC_FONT, HORIZ_DIR, 1);
  outtextxy(120, 220, "Gothic: The quick brown fox 0123456789");
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  outtextxy(120, 260, "Small at size 4: The quick brown fox 0123456789");
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
  outtextxy(120, 290, "Triplex 2: Quick fox");
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);

  std::vector<uint32_t> rgb(ScreenWidth * ScreenHeight);
  ComposePicture(rgb.data());
  EXPECT_TRUE(WritePng("/tmp/gfx_test_screen.png", rgb.data(), ScreenWidth, ScreenHeight));
  // Pixel (0, 0) lies outside the grid, which starts at (1, 1), so it shows the background colour.
  EXPECT_EQ(rgb[0], 0x0000AAu);
  EXPECT_EQ(rgb[1 * ScreenWidth + 1], 0xFFFF55u);  // grid corner
}

TEST_F(Graphics, ClosedBoxAgreesWithItsPixels) {
  std::mt19937 rng(17);
  auto uniform = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  for (int round = 0; round < 2000; round++) {
    cleardevice();
    const int w = uniform(3, 45), h = uniform(3, 20);
    // Near the screen's corners too, and in a viewport.
    const int x1 = uniform(0, 1) ? uniform(0, 30) : ScreenWidth - w - uniform(0, 3);
    const int y1 = uniform(0, 1) ? uniform(0, 20) : ScreenHeight - h - uniform(0, 3);
    // The viewport of the previous round is still set, since cleardevice leaves it alone; the box
    // is drawn in screen coordinates.
    setviewport(0, 0, ScreenWidth - 1, ScreenHeight - 1, 1);
    setcolor(14);
    rectangle(x1, y1, x1 + w - 1, y1 + h - 1);
    // Up to two stray pixels: yellow inside the box or another colour on a side spoils it, while
    // yellow on a side or a non-yellow pixel inside changes nothing.
    for (int i = uniform(0, 2); i > 0; i--)
      putpixel(x1 + uniform(0, w - 1), y1 + uniform(0, h - 1), uniform(0, 1) ? 14 : uniform(0, 15));
    bool expected = true;
    for (int y = y1; y < y1 + h; y++)
      for (int x = x1; x < x1 + w; x++) {
        const bool edge = x == x1 || x == x1 + w - 1 || y == y1 || y == y1 + h - 1;
        const bool corner = (x == x1 || x == x1 + w - 1) && (y == y1 || y == y1 + h - 1);
        // Corners do not count: a fill that moves to four neighbours cannot get out through a
        // missing corner while the sides next to it are whole.
        if (corner) continue;
        // A closed box has the border colour on all its sides and nowhere inside, so either
        // mismatch makes the answer false.
        if ((Pc.Pages[0][y][x] == 14) != edge) expected = false;
      }
    // The origin never passes the box's own corner, so the coordinates given to closedbox stay at
    // 0 or above.
    const int vx = uniform(0, std::min(x1, 5)), vy = uniform(0, std::min(y1, 5));
    setviewport(vx, vy, ScreenWidth - 1, ScreenHeight - 1, 1);
    ASSERT_EQ(closedbox(x1 - vx, y1 - vy, x1 - vx + w - 1, y1 - vy + h - 1, 14), expected)
        << "round " << round << ": " << w << " x " << h << " at " << x1 << "," << y1;
  }
  setviewport(0, 0, ScreenWidth - 1, ScreenHeight - 1, 1);
  EXPECT_FALSE(closedbox(-1, 0, 10, 10, 14)) << "off the screen";
}

TEST_F(Graphics, ImagesComeBackAsTheyWereWithinTheClip) {
  // A pattern that differs from place to place. The image's source and target differ by 2 modulo
  // 16 at every pixel, so a putimage that drew nothing would be noticed.
  for (int y = 0; y < ScreenHeight; y++)
    for (int x = 0; x < ScreenWidth; x++) Pc.Pages[0][y][x] = uint8_t((x * 7 + y * 3) & 15);
  std::vector<uint8_t> image(imagesize(10, 20, 29, 31));
  // Four bytes of header, then one byte for each of the 20 x 12 pixels: 244.
  ASSERT_EQ(image.size(), 4u + 20 * 12);
  getimage(10, 20, 29, 31, image.data());
  std::vector<uint8_t> picture(&Pc.Pages[0][0][0], &Pc.Pages[0][0][0] + sizeof Pc.Pages[0]);
  // Put back at (600, 340) in a viewport from (5, 5) with clipping: only what is inside shows.
  setviewport(5, 5, 620, 344, 1);
  // Relative to the viewport: 595 + 5 = 600 and 335 + 5 = 340.
  putimage(595, 335, image.data(), COPY_PUT);
  for (int y = 0; y < ScreenHeight; y++)
    for (int x = 0; x < ScreenWidth; x++) {
      // The image would reach row 351, but the clip ends at 344. The right edge at 620 lies beyond
      // the image's last column, 619, so only the height is cut.
      const bool placed = x >= 600 && x < 620 && y >= 340 && y <= 344;  // 20 columns, the clip's 5 rows
      const uint8_t want = placed ? uint8_t(((x - 600 + 10) * 7 + (y - 340 + 20) * 3) & 15)
                                  : picture[size_t(y * ScreenWidth + x)];
      ASSERT_EQ(Pc.Pages[0][y][x], want) << x << "," << y;
    }
}

// The ink box of a text is where its pixels go: the very box of a stroked text's pixels, a
// box holding the bitmap font's.
TEST_F(Graphics, TextInkBoxHoldsTheTextsPixels) {
  std::mt19937 rng(29);
  auto uniform = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  for (int round = 0; round < 300; round++) {
    cleardevice();
    const int font = uniform(0, 4), size = uniform(1, 4);
    std::string text;
    for (int i = uniform(1, 4); i > 0; i--) text += char(uniform(0, 1) ? uniform('0', '9') : uniform(33, 126));
    const int vx = uniform(0, 100), vy = uniform(0, 60);
    setviewport(vx, vy, ScreenWidth - 1, ScreenHeight - 1, 1);
    const int x = uniform(0, 300), y = uniform(0, 150);
    int x1, y1, x2, y2;
    // Font and size are passed in and the text style is set only afterwards, so the box cannot
    // depend on the current style.
    const bool any = textinkbox(font, size, x, y, text, &x1, &y1, &x2, &y2);
    settextstyle(font, HORIZ_DIR, size);
    setcolor(9);
    outtextxy(x, y, text);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    // Starts as an empty box, with left beyond right. If no pixel is found ax2 stays at -1, which
    // is tested below.
    int ax1 = ScreenWidth, ay1 = ScreenHeight, ax2 = -1, ay2 = -1;
    for (int py = 0; py < ScreenHeight; py++)
      for (int px = 0; px < ScreenWidth; px++)
        if (Pc.Pages[0][py][px] == 9) {
          // The scan runs in screen coordinates, while textinkbox answers relative to the
          // viewport, so the origin is taken off.
          ax1 = std::min(ax1, px - vx), ax2 = std::max(ax2, px - vx);
          ay1 = std::min(ay1, py - vy), ay2 = std::max(ay2, py - vy);
        }
    if (ax2 < 0) continue;  // nothing set (blank glyphs)
    ASSERT_TRUE(any) << text;
    if (font == DEFAULT_FONT) {
      // For the bitmap font the box may be larger than the ink, so only containment is required;
      // the stroked fonts must match exactly.
      EXPECT_TRUE(ax1 >= x1 && ay1 >= y1 && ax2 <= x2 && ay2 <= y2) << text;
    } else {
      EXPECT_EQ(std::vector<int>({ax1, ay1, ax2, ay2}), std::vector<int>({x1, y1, x2, y2}))
          << "font " << font << " size " << size << " \"" << text << "\"";
    }
  }
  setviewport(0, 0, ScreenWidth - 1, ScreenHeight - 1, 1);
}

}  // namespace
