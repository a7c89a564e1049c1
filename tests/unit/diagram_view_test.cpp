#include "screen/diagram_view.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/font_data.h"
#include "platform/video_bios.h"
#include "puzzle/symmetry.h"
#include "working_screen_fixture.h"

namespace {

struct SquareAtCase {
  uint16_t x, y;
  int column, row;
};

TEST(SquareAt, PixelToSquare) {
  const SquareAtCase cases[] = {
      {2, 2, 1, 1},       {18, 15, 1, 1},    {19, 16, 2, 2},  // the grid line 20 is x 19 div 19 = 1
      {20, 17, 2, 2},     {37, 31, 2, 2},    {38, 32, 3, 3},
      {436, 335, 23, 21}, {417, 319, 22, 20}, {418, 320, 23, 21},
      {437, 100, 24, 7},  // beyond the diagram: the main loop never asks for it
  };
  for (const auto& c : cases) {
    int column = 0, row = 0;
    SquareAt(c.x, c.y, column, row);
    EXPECT_EQ(column, c.column) << "x " << c.x;
    EXPECT_EQ(row, c.row) << "y " << c.y;
  }
}

TEST(SquareOrigin, SquareToPixel) {
  const SquareAtCase cases[] = {{3, 3, 1, 1}, {22, 19, 2, 2}, {421, 323, 23, 21}, {79, 67, 5, 5}};
  for (const auto& c : cases) {
    uint16_t x = 0, y = 0;
    SquareOrigin(c.column, c.row, x, y);
    EXPECT_EQ(x, c.x) << "column " << c.column;
    EXPECT_EQ(y, c.y) << "row " << c.row;
  }
}

// The origin lies inside its own square, one pixel in from the interior's top left corner,
// so the two conversions agree on every square of the largest diagram.
TEST(SquareOrigin, InsideItsSquareEverywhere) {
  for (int column = 1; column <= MaxAcross; column++)
    for (int row = 1; row <= MaxDown; row++) {
      uint16_t x, y;
      SquareOrigin(column, row, x, y);
      int c, r;
      SquareAt(x, y, c, r);
      ASSERT_EQ(c, column);
      ASSERT_EQ(r, row);
      EXPECT_EQ(x, (column - 1) * 19 + 2 + 1);
      EXPECT_EQ(y, (row - 1) * 16 + 2 + 1);
    }
}

TEST(DrawGridLines, FiveByFiveExtents) {
  OpenTestScreen(5, 5);
  DrawGridLines();
  for (int y = 0; y <= 338; y++)
    for (int x = 0; x <= 439; x++) {
      const bool vertical = x >= 1 && x <= 96 && (x - 1) % 19 == 0 && y >= 1 && y <= 81;
      const bool horizontal = y >= 1 && y <= 81 && (y - 1) % 16 == 0 && x >= 1 && x <= 96;
      ASSERT_EQ(Px(x, y), (vertical || horizontal) ? 14 : 0) << x << "," << y;
    }
}

TEST(DrawGridLines, LargestFitsTheDiagramArea) {
  OpenTestScreen(23, 21);
  DrawGridLines();
  EXPECT_EQ(Px(1, 1), 14);
  EXPECT_EQ(Px(438, 337), 14);
  EXPECT_EQ(Px(438, 1), 14);
  EXPECT_EQ(Px(1, 337), 14);
  EXPECT_EQ(ColoursIn(439, 0, 439, 338), Bit(0));
  EXPECT_EQ(ColoursIn(0, 338, 439, 338), Bit(0));
}

TEST(DrawGridLines, ErasesNothing) {
  OpenTestScreen(23, 21);
  DrawGridLines();
  PuzzleGrid.Across = 5;
  PuzzleGrid.Down = 5;
  DrawGridLines();
  EXPECT_EQ(Px(438, 200), 14);  // the old right edge stays
}

class PaintSquareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenTestScreen(5, 5);
    DrawGridLines();
  }
  // The interior of square (3, 2): x 40..57, y 18..32.
  static constexpr int X1 = 40, Y1 = 18, X2 = 57, Y2 = 32;
  static constexpr int OX = 41, OY = 19;  // its origin
};

TEST_F(PaintSquareTest, OpenSquareIsLightGrayWithItsLetterCell) {
  PuzzleGrid.Letters[3][2] = ' ';
  PaintPage(X1, Y1, X2, Y2, 5);  // whatever was there goes
  PaintSquare(3, 2);
  EXPECT_EQ(ColoursIn(X1, Y1, X2, Y2), Bit(7));
  EXPECT_EQ(ColoursIn(X1 - 1, Y1 - 1, X2 + 1, Y1 - 1), Bit(14));  // the lines around stay
  EXPECT_EQ(ColoursIn(X1 - 1, Y2 + 1, X2 + 1, Y2 + 1), Bit(14));
}

TEST_F(PaintSquareTest, FilledSquareShowsOnlyTheSlashPattern) {
  PuzzleGrid.Letters[3][2] = FillCode;
  PuzzleGrid.Numbers[3][2] = 12;
  PaintSquare(3, 2);
  EXPECT_EQ(ColoursIn(X1, Y1, X2, Y2), Bit(0) | Bit(11));
  EXPECT_EQ(PuzzleGrid.Numbers[3][2], 12);  // kept, just not drawn
  // Neighbours are not touched.
  EXPECT_EQ(ColoursIn(X1 + 19, Y1, X2 + 19, Y2), Bit(0));
}

TEST_F(PaintSquareTest, NumberAtTopLeftLetterInItsCell) {
  PuzzleGrid.Letters[3][2] = 'A';
  PuzzleGrid.Numbers[3][2] = 12;
  PaintSquare(3, 2);
  EXPECT_EQ(ColoursIn(X1, Y1, X2, Y2), Bit(7) | Bit(11));
  // The letter: the 8 x 8 glyph of "A" in light cyan on light gray at origin + (4, 6).
  for (int j = 0; j < 8; j++)
    for (int i = 0; i < 8; i++) {
      const bool ink = Font8x8['A'][j] & (0x80 >> i);
      ASSERT_EQ(Px(OX + 4 + i, OY + 6 + j), ink ? 11 : 7) << i << "," << j;
    }
  // The number: light cyan above the letter cell, starting at the left of the square.
  EXPECT_TRUE(ColoursIn(X1, Y1, X2, OY + 5) & Bit(11));
  EXPECT_TRUE(ColoursIn(X1, Y1, OX + 3, OY + 5) & Bit(11));
}

TEST_F(PaintSquareTest, ThreeDigitNumberStaysInsideTheSquare) {
  PuzzleGrid.Numbers[3][2] = 255;
  PuzzleGrid.Letters[3][2] = ' ';
  PaintSquare(3, 2);
  EXPECT_TRUE(ColoursIn(X1, Y1, X2, Y2) & Bit(11));
  // Nothing beyond the yellow lines, and the blank letter cell stays light gray.
  EXPECT_EQ(ColoursIn(X1 - 1, Y1 - 1, X2 + 1, Y1 - 1), Bit(14));
  EXPECT_EQ(ColoursIn(X2 + 1, Y1, X2 + 1, Y2), Bit(14));
  EXPECT_EQ(ColoursIn(X2 + 2, Y1, X2 + 18, Y2), Bit(0));
  EXPECT_EQ(ColoursIn(OX + 4, OY + 6, OX + 11, OY + 13), Bit(7));
}

TEST_F(PaintSquareTest, RepaintClearsAnOldLetter) {
  PuzzleGrid.Letters[3][2] = 'W';
  PaintSquare(3, 2);
  PuzzleGrid.Letters[3][2] = ' ';
  PaintSquare(3, 2);
  EXPECT_EQ(ColoursIn(X1, Y1, X2, Y2), Bit(7));
}

TEST_F(PaintSquareTest, MarkedSquaresShowTheMarker) {
  for (uint8_t letter : {uint8_t(' '), uint8_t('Q'), FillCode}) {
    PuzzleGrid.Letters[3][2] = letter;
    PuzzleGrid.Marks[3][2] = 1;
    PaintSquare(3, 2);
    EXPECT_EQ(ColoursIn(OX + 14, OY, OX + 16, OY + 2), Bit(12)) << int(letter);
    // Flush with the right edge of the interior, one pixel below its top.
    EXPECT_EQ(OX + 16, X2);
    EXPECT_NE(Px(OX + 14, OY - 1), 12);
  }
}

TEST_F(PaintSquareTest, MarkerTogglesByTheScreen) {
  PaintSquare(3, 2);
  DrawMarkMarker(3, 2);
  EXPECT_EQ(ColoursIn(OX + 14, OY, OX + 16, OY + 2), Bit(12));
  DrawMarkMarker(3, 2);
  EXPECT_EQ(ColoursIn(X1, Y1, X2, Y2), Bit(7));
  EXPECT_EQ(PuzzleGrid.Marks[3][2], 0);  // the screen only
}

TEST_F(PaintSquareTest, MarkerTwiceOnAFilledSquareLeavesLightGray) {
  PuzzleGrid.Letters[3][2] = FillCode;
  PaintSquare(3, 2);
  DrawMarkMarker(3, 2);
  EXPECT_EQ(ColoursIn(OX + 14, OY, OX + 16, OY + 2), Bit(12));
  DrawMarkMarker(3, 2);
  EXPECT_EQ(ColoursIn(OX + 14, OY, OX + 16, OY + 2), Bit(7));
}

TEST(DrawDiagram, FiveByFivePaintsTwentyFiveSquaresAndTheStatusLine) {
  OpenTestScreen(5, 5);
  DrawGridLines();
  DrawDiagram();
  for (int column = 1; column <= 5; column++)
    for (int row = 1; row <= 5; row++) {
      const int x1 = (column - 1) * 19 + 2, y1 = (row - 1) * 16 + 2;
      ASSERT_EQ(ColoursIn(x1, y1, x1 + 17, y1 + 14), Bit(7)) << column << "," << row;
    }
  EXPECT_EQ(ColoursIn(97, 0, 439, 338), Bit(0));
  EXPECT_EQ(ColoursIn(0, 82, 439, 338), Bit(0));
  EXPECT_EQ(ColoursIn(1, 340, 639, 349), Bit(1) | Bit(11));
  EXPECT_EQ(ColoursIn(1, 340, 4, 349), Bit(1));
  EXPECT_EQ(getcolor(), 11);
}

TEST(DrawDiagram, OnlySquaresInUse) {
  OpenTestScreen(23, 21);
  DrawGridLines();
  PuzzleGrid.Across = 6;
  PuzzleGrid.Down = 7;
  PuzzleGrid.Letters[10][10] = FillCode;  // outside: neither painted nor lost
  DrawDiagram();
  EXPECT_EQ(ColoursIn(2, 2, 19, 16), Bit(7));
  EXPECT_EQ(ColoursIn(116, 2, 133, 16), Bit(0));  // column 7 is not in use
  EXPECT_EQ(ColoursIn(2, 114, 19, 128), Bit(0));  // nor row 8
  EXPECT_EQ(PuzzleGrid.Letters[10][10], FillCode);
}

TEST(IntToStr, DecimalText) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(7), "7");
  EXPECT_EQ(IntToStr(255), "255");
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(2147483647L), "2147483647");
}

}  // namespace

// Squares put back from kept pictures look exactly as squares painted in full, from any
// picture before: clean boxes, boxes with a broken line or the line colour inside, noise.
// A test screen of a random size and symmetry mode, its squares open, lettered, filled or
// holding code 0, some numbered, some marked.
template <class Uniform>
void OpenRandomSheet(Uniform& uniform, int round) {
  const uint8_t letters[] = {' ', 'A', 'B', FillCode, FillCode, 0};
  OpenTestScreen(uniform(5, MaxAcross), uniform(5, MaxDown));
  SymmetryMode = SymmetryKind(round % 4);
  for (int c = 1; c <= PuzzleGrid.Across; c++)
    for (int r = 1; r <= PuzzleGrid.Down; r++) {
      PuzzleGrid.Letters[c][r] = letters[uniform(0, 5)];
      PuzzleGrid.Numbers[c][r] = uint8_t(uniform(0, 9) == 0 ? uniform(1, 120) : 0);
      PuzzleGrid.Marks[c][r] = uint8_t(uniform(0, 4) == 0);
    }
}

TEST(DrawDiagram, KeptSquarePicturesMatchSquaresPaintedInFull) {
  std::mt19937 rng(11);
  auto uniform = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  std::vector<uint8_t> before(sizeof Pc.Pages[0]), full(sizeof Pc.Pages[0]);
  for (int round = 0; round < 40; round++) {
    OpenRandomSheet(uniform, round);
    RebuildDiagramArea();
    if (round % 2) DrawDiagram();  // squares painted before, or a bare grid
    for (int i = uniform(0, 30); i > 0; i--) {
      // A pixel anywhere in the diagram area: in the line colour, or any colour (a line broken).
      putpixel(uniform(0, 439), uniform(0, 338), uniform(0, 1) ? 14 : uniform(0, 15));
    }
    std::memcpy(before.data(), Pc.Pages[0], before.size());
    for (int c = 1; c <= PuzzleGrid.Across; c++)
      for (int r = 1; r <= PuzzleGrid.Down; r++) {
        ForgetSquarePictures();
        PaintSquare(c, r);
      }
    std::memcpy(full.data(), Pc.Pages[0], full.size());
    std::memcpy(Pc.Pages[0], before.data(), before.size());
    Pc.Watches[0].writes++;  // the page put back behind the library's back
    for (int c = 1; c <= PuzzleGrid.Across; c++)
      for (int r = 1; r <= PuzzleGrid.Down; r++) PaintSquare(c, r);
    for (int y = 0; y < ScreenHeight; y++)
      for (int x = 0; x < ScreenWidth; x++)
        ASSERT_EQ(Pc.Pages[0][y][x], full[size_t(y * ScreenWidth + x)]) << "round " << round << " at " << x << "," << y;
  }
  SymmetryMode = NoSymmetry;
}

// The diagram area as every square painted in full gives it from the picture now, with no
// kept picture and no knowledge of the area: worked out in a child process, so that this
// process keeps what it knows.
std::vector<uint8_t> PaintedInFull() {
  std::vector<uint8_t> page(sizeof Pc.Pages[0]);
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    for (int c = 1; c <= PuzzleGrid.Across; c++)
      for (int r = 1; r <= PuzzleGrid.Down; r++) {
        ForgetSquarePictures();
        Pc.Watches[0].writes++;  // as if something had drawn there: nothing is known
        PaintSquare(c, r);
      }
    const char* p = reinterpret_cast<const char*>(Pc.Pages[0]);
    for (size_t done = 0; done < page.size();) {
      const ssize_t n = write(fds[1], p + done, page.size() - done);
      if (n <= 0) _exit(1);
      done += size_t(n);
    }
    _exit(0);
  }
  close(fds[1]);
  size_t got = 0;
  while (got < page.size()) {
    const ssize_t n = read(fds[0], page.data() + got, page.size() - got);
    if (n <= 0) break;
    got += size_t(n);
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (got != page.size() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return page;
}

// The diagram area now against the page PaintedInFull gave: the first pixel that differs.
testing::AssertionResult AreaAsPaintedInFull(const std::vector<uint8_t>& full) {
  for (int py = 0; py <= 338; py++)
    for (int px = 0; px <= 439; px++)
      if (Pc.Pages[0][py][px] != full[size_t(py * ScreenWidth + px)])
        return testing::AssertionFailure() << "at " << px << "," << py << ": " << int(Pc.Pages[0][py][px])
                                           << " where painting in full gives " << int(full[size_t(py * ScreenWidth + px)]);
  return testing::AssertionSuccess();
}

// What DrawDiagram paints, on a diagram area just made or painted before, after changes of
// the squares and after other drawing over the area (which the squares must not take for
// theirs), is always what every square painted in full gives.
TEST(DrawDiagram, AfterAnyDrawingAsSquaresPaintedInFull) {
  std::mt19937 rng(23);
  auto uniform = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  const uint8_t letters[] = {' ', 'C', FillCode, FillCode};
  auto randomSquare = [&](int c, int r) {
    PuzzleGrid.Letters[c][r] = letters[uniform(0, 3)];
    PuzzleGrid.Numbers[c][r] = uint8_t(uniform(0, 19) == 0 ? uniform(1, 200) : 0);
    PuzzleGrid.Marks[c][r] = uint8_t(uniform(0, 4) == 0);
  };
  for (int round = 0; round < 16; round++) {
    OpenTestScreen(uniform(5, MaxAcross), uniform(5, MaxDown));
    SymmetryMode = SymmetryKind(round % 4);
    for (int c = 1; c <= PuzzleGrid.Across; c++)
      for (int r = 1; r <= PuzzleGrid.Down; r++) randomSquare(c, r);
    RebuildDiagramArea();
    for (int phase = 0; phase < 8; phase++) {
      for (int i = uniform(0, 4); i > 0; i--) randomSquare(uniform(1, PuzzleGrid.Across), uniform(1, PuzzleGrid.Down));
      // Something else draws: in a square, on a line, over the area, or nothing.
      const int c = uniform(1, PuzzleGrid.Across), r = uniform(1, PuzzleGrid.Down);
      const int x = (c - 1) * 19 + uniform(2, 19), y = (r - 1) * 16 + uniform(2, 16);
      switch (uniform(0, 11)) {
        case 0: putpixel(x, y, 14); break;
        case 1: putpixel((c - 1) * 19 + 1, y, 1); break;
        case 2: setfillstyle(SOLID_FILL, uniform(0, 15)); bar(x, y, x + uniform(0, 40), y + uniform(0, 30)); break;
        case 3: setcolor(uniform(0, 15)); outtextxy(x, y, "\xDBQ"); break;
        case 4: setcolor(14); line(x, y, x + uniform(-30, 30), y + uniform(-30, 30)); break;
        case 5: BiosCursor(0, uint8_t(y / 14), uint8_t(x / 8)); BiosCharAttr(0, 'M', uint8_t(uniform(1, 15)), 2); break;
        case 6: PaintSquare(c, r); break;
        case 7: DrawMarkMarker(c, r); break;
        case 8: DrawClueFlag(c, r, uniform(0, 1)); break;
        case 9: MarkerOnTop(c, r); break;
        case 10:  // the working screen drawn anew
          cleardevice();
          DiagramAreaBlanked();
          if (uniform(0, 3) == 0) putpixel(x, y, 14);
          DrawGridLines();
          break;
        default: break;
      }
      const std::vector<uint8_t> full = PaintedInFull();
      ASSERT_EQ(full.size(), sizeof Pc.Pages[0]);
      DrawDiagram();
      ASSERT_TRUE(AreaAsPaintedInFull(full)) << "round " << round << " phase " << phase;
    }
  }
  SymmetryMode = NoSymmetry;
}

// A grid drawn again on a working screen drawn anew, holding what it held, or a square
// changed since, comes out as every square painted in full.
TEST(DrawDiagram, DrawnAgainOnANewScreenAsSquaresPaintedInFull) {
  std::mt19937 rng(31);
  auto uniform = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  for (int round = 0; round < 12; round++) {
    OpenRandomSheet(uniform, round);
    RebuildDiagramArea();
    DrawDiagram();
    for (int again = 0; again < 3; again++) {
      if (again == 2) PuzzleGrid.Letters[1][1] = PuzzleGrid.Letters[1][1] == 'F' ? ' ' : 'F';
      cleardevice();
      DiagramAreaBlanked();
      DrawGridLines();
      const std::vector<uint8_t> full = PaintedInFull();
      ASSERT_EQ(full.size(), sizeof Pc.Pages[0]);
      setcolor(3);
      setfillstyle(SLASH_FILL, 9);
      DrawDiagram();
      ASSERT_TRUE(AreaAsPaintedInFull(full)) << "round " << round << " again " << again;
    }
  }
  SymmetryMode = NoSymmetry;
}
