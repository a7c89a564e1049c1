// The printout rendered from the printer's bytes: the interpreter of the bytes, and the PDF
// page looked at as pixels (pdftoppm).
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "devices/printed_puzzle.h"
#include "platform/code_page_437.h"
#include "platform/printer_render.h"
#include "puzzle/puzzle_grid.h"
#include "support/headless_run.h"

namespace {

// --- The interpreter: where each byte prints. ---

struct LayoutCase {
  const char* what;
  std::string bytes;
  std::vector<PrintedChar> expected;
};

TEST(PrinterLayout, PlacesCharactersAsThePrinterDoes) {
  const LayoutCase cases[] = {
      {"characters advance one column each", "AB", {{0, 0, 0, 'A', 0}, {0, 0, 1, 'B', 0}}},
      {"CR returns to the start of the same line", "AB\r_", {{0, 0, 0, 'A', 0}, {0, 0, 1, 'B', 0}, {0, 0, 0, '_', 0}}},
      {"LF starts the next line at its start", "AB\nC", {{0, 0, 0, 'A', 0}, {0, 0, 1, 'B', 0}, {0, 1, 0, 'C', 0}}},
      {"CR LF", "A\r\n\r\nB", {{0, 0, 0, 'A', 0}, {0, 2, 0, 'B', 0}}},
      {"ESC S0 raises until ESC T and takes no column",
       "\xB3\x1BS0 12\x1BT\xB3",
       {{0, 0, 0, 0xB3, 0}, {0, 0, 1, ' ', 1}, {0, 0, 2, '1', 1}, {0, 0, 3, '2', 1}, {0, 0, 4, 0xB3, 0}}},
      {"ESC S with the number 0 raises too", "\x1BS" + std::string(1, '\0') + "9", {{0, 0, 0, '9', 1}}},
      {"ESC S1 lowers", "\x1BS1" "2\x1B@3", {{0, 0, 0, '2', 2}, {0, 0, 1, '3', 0}}},
      {"0x80..0x9F are letters, not controls", "\x80\x9A\x9F", {{0, 0, 0, 0x80, 0}, {0, 0, 1, 0x9A, 0}, {0, 0, 2, 0x9F, 0}}},
      {"other control codes print nothing", "A\x07\x01" "B", {{0, 0, 0, 'A', 0}, {0, 0, 1, 'B', 0}}},
      {"FF starts a new page", "A\fB", {{0, 0, 0, 'A', 0}, {1, 0, 0, 'B', 0}}},
      {"a full page goes on to the next", "A\n\n\nB\nC", {{0, 0, 0, 'A', 0}, {1, 0, 0, 'B', 0}, {1, 1, 0, 'C', 0}}},
  };
  for (const LayoutCase& c : cases) {
    std::vector<PrintedChar> got = LayOutPrinterBytes(c.bytes, 3);
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      const PrintedChar &g = got[i], &e = c.expected[i];
      EXPECT_TRUE(g.page == e.page && g.line == e.line && g.column == e.column && g.byte == e.byte &&
                  g.script == e.script)
          << c.what << ": character " << i << " is byte " << int(g.byte) << " at page " << g.page << " line "
          << g.line << " column " << g.column << " script " << int(g.script);
    }
  }
}

TEST(PrinterLayout, FontHasEveryPrintableCharacter) {
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 0, &face), 0)
      << "fonts-dejavu-core is needed";
  for (int byte = 0x21; byte <= 0xFE; ++byte)
    EXPECT_NE(FT_Get_Char_Index(face, Cp437ToUnicode(uint8_t(byte))), 0u) << "byte " << byte;
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

// --- The rendered page. ---

// 144 dots per inch: a printed column is 12 pixels wide, a printed line 24 high.
constexpr int Dpi = 144, ColumnPx = 12, LinePx = 24;

struct Page {
  Snap snap;
  bool dark(int x, int y) const { return (snap.at(x, y) & 0xFF) < 128; }
};

std::string TempDir() {
  char pattern[] = "/tmp/plorin-render-XXXXXX";
  return mkdtemp(pattern);
}

// Renders the bytes and turns the first page into a grey PNG.
Page RenderPage(const std::string& bytes, PaperSize paper, int* pages = nullptr) {
  Page page;
  RenderedPdf rendered = RenderPrintoutPdf(bytes, paper);
  EXPECT_TRUE(rendered.ok) << rendered.error;
  if (!rendered.ok) return page;
  EXPECT_EQ(rendered.pdf.compare(0, 5, "%PDF-"), 0);
  std::string dir = TempDir();
  std::ofstream(dir + "/printout.pdf", std::ios::binary) << rendered.pdf;
  std::string command = "pdftoppm -gray -png -r " + std::to_string(Dpi) + " " + dir + "/printout.pdf " + dir + "/page";
  EXPECT_EQ(std::system(command.c_str()), 0) << "pdftoppm (poppler-utils) is needed";
  std::string first = dir + "/page-1.png";
  if (pages) {
    *pages = 0;
    while (access((dir + "/page-" + std::to_string(*pages + 1) + ".png").c_str(), F_OK) == 0) ++*pages;
  }
  page.snap = LoadSnap(first);
  std::system(("rm -rf " + dir).c_str());
  return page;
}

// A 5 x 5 puzzle: square (1, 1) holds number 8 and letter 8, so that the raised number and
// the letter are the same glyph; numbers of one, two and three digits along row 2; two filled
// squares; no row entirely filled.
std::string SmallPuzzleBytes() {
  ResetGrid();
  PuzzleGrid.Across = 5;
  PuzzleGrid.Down = 5;
  PuzzleGrid.Numbers[1][1] = 8;
  PuzzleGrid.Letters[1][1] = '8';
  PuzzleGrid.Letters[2][1] = 'W';
  PuzzleGrid.Numbers[1][2] = 7;
  PuzzleGrid.Numbers[2][2] = 42;
  PuzzleGrid.Numbers[3][2] = 255;
  PuzzleGrid.Letters[3][3] = FillCode;
  PuzzleGrid.Letters[5][5] = FillCode;
  PuzzleGrid.Letters[4][4] = 0xE0;
  return PrintedPuzzleBytes();
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

Box InkIn(const Page& page, int x0, int y0, int x1, int y1) {
  Box box;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (page.dark(x, y)) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

// Pixel rows dark across the whole diagram: the underlines.
std::vector<int> FullWidthRows(const Page& page, const Box& diagram) {
  std::vector<int> rows;
  for (int y = diagram.top; y <= diagram.bottom; ++y) {
    int dark = 0;
    for (int x = diagram.left; x <= diagram.right; ++x) dark += page.dark(x, y);
    if (dark >= diagram.width() * 97 / 100) rows.push_back(y);
  }
  return rows;
}

struct RenderedPuzzle : testing::Test {
  Page page;
  Box diagram;
  int lineBottom0 = 0;  // bottom pixel row of printed line 0 (the empty first line)
  void SetUp() override {
    page = RenderPage(SmallPuzzleBytes(), PaperSize::A4);
    ASSERT_GT(page.snap.width, 0);
    diagram = InkIn(page, 0, 0, page.snap.width, page.snap.height);
    ASSERT_FALSE(diagram.empty());
    // The top border's underscore lies at the bottom of printed line 1.
    std::vector<int> rows = FullWidthRows(page, diagram);
    ASSERT_FALSE(rows.empty());
    lineBottom0 = rows.front() - LinePx;
  }
  int LineTop(int line) const { return lineBottom0 + 1 + (line - 1) * LinePx; }
  // The three printed columns inside square `column`, on printed line `line`, leaving out
  // the few rows at the bottom where the underline runs.
  Box InkInSquare(int column, int line) const {
    int x = diagram.left + (4 * (column - 1) + 1) * ColumnPx;
    return InkIn(page, x, LineTop(line), x + 3 * ColumnPx, LineTop(line) + LinePx - 4);
  }
};

TEST_F(RenderedPuzzle, DiagramIsCentredAtTheTopOnTheColumnGrid) {
  EXPECT_EQ(page.snap.width, 1191) << "A4 is 8.27 inches wide";
  EXPECT_NEAR(diagram.width(), 21 * ColumnPx, 1) << "1 + 4 x 5 columns at 12 per inch";
  EXPECT_NEAR(diagram.left, page.snap.width - 1 - diagram.right, 2);
  EXPECT_LT(diagram.top, Dpi * 3 / 2) << "at the top of the page";
  EXPECT_NEAR(diagram.height(), 10 * LinePx, 3) << "from the top border down 2 x 5 lines at 6 per inch";
}

TEST_F(RenderedPuzzle, UnderlineUnderEveryRow) {
  std::vector<int> rows = FullWidthRows(page, diagram);
  std::vector<int> lines;  // groups of adjacent pixel rows
  for (int y : rows)
    if (lines.empty() || y > lines.back() + 1) lines.push_back(y);
  ASSERT_EQ(lines.size(), 6u) << "the top border and one underline per row";
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_NEAR(lines[i] - lines[i - 1], 2 * LinePx, 1);
  EXPECT_NEAR(lines.back(), diagram.bottom, 2) << "the last underline closes the diagram";
}

TEST_F(RenderedPuzzle, BarsJoinFromLineToLine) {
  for (int bar = 0; bar <= 5; ++bar) {
    int x = diagram.left + bar * 4 * ColumnPx + ColumnPx / 2;
    for (int y = LineTop(2); y < LineTop(12); ++y) {
      bool dark = page.dark(x - 1, y) || page.dark(x, y) || page.dark(x + 1, y);
      ASSERT_TRUE(dark) << "bar " << bar << " has a gap at y " << y;
    }
  }
}

TEST_F(RenderedPuzzle, NumbersAreRaisedAndSmallerThanLetters) {
  Box number = InkInSquare(1, 2), letter = InkInSquare(1, 3);
  ASSERT_FALSE(number.empty());
  ASSERT_FALSE(letter.empty());
  int numberBottom = number.bottom - LineTop(2), letterBottom = letter.bottom - LineTop(3);
  int numberTop = number.top - LineTop(2), letterTop = letter.top - LineTop(3);
  EXPECT_LT(number.height(), letter.height() * 3 / 4);
  EXPECT_LT(number.width(), letter.width());
  EXPECT_LT(numberBottom, letterBottom - letter.height() / 4) << "the number sits higher in its line";
  EXPECT_LE(numberTop, letterTop + 1);
}

TEST_F(RenderedPuzzle, NumbersEndInTheSameColumnOfTheirSquares) {
  // Row 2's number line is printed line 4; numbers 7, 42 and 255 in squares 1, 2, 3.
  std::vector<int> rightEdges;
  for (int column = 1; column <= 3; ++column) {
    Box ink = InkInSquare(column, 4);
    ASSERT_FALSE(ink.empty()) << "square " << column;
    rightEdges.push_back(ink.right - (diagram.left + 4 * (column - 1) * ColumnPx));
  }
  EXPECT_NEAR(rightEdges[0], rightEdges[1], 1);
  EXPECT_NEAR(rightEdges[1], rightEdges[2], 1);
  Box three = InkInSquare(3, 4), one = InkInSquare(1, 4);
  EXPECT_GT(three.width(), 2 * ColumnPx) << "three digits take three columns";
  EXPECT_LT(one.width(), ColumnPx);
}

TEST_F(RenderedPuzzle, FilledSquaresAreShadedOnBothLines) {
  for (int line : {6, 7}) {  // row 3
    int x0 = diagram.left + (4 * 2 + 1) * ColumnPx, y0 = LineTop(line) + 4;
    int dark = 0, all = 0;
    for (int y = y0; y < y0 + LinePx - 8; ++y)
      for (int x = x0 + 2; x < x0 + 3 * ColumnPx - 2; ++x, ++all) dark += page.dark(x, y);
    EXPECT_GT(dark, all / 3) << "line " << line;
    EXPECT_LT(dark, all * 95 / 100) << "a shade, not solid black: line " << line;
  }
  EXPECT_TRUE(InkInSquare(3, 2).empty()) << "an open square above it stays white";
}

TEST(RenderedPage, PaperSizeAndFurtherPages) {
  int pages = 0;
  Page letter = RenderPage("X\r\n", PaperSize::Letter, &pages);
  EXPECT_EQ(letter.snap.width, 1224) << "Letter is 8.5 inches wide";
  EXPECT_EQ(letter.snap.height, 1584);
  EXPECT_EQ(pages, 1);
  std::string long_job;
  for (int i = 0; i < PrintedLinesPerPage(PaperSize::A4) + 1; ++i) long_job += "X\r\n";
  RenderPage(long_job, PaperSize::A4, &pages);
  EXPECT_EQ(pages, 2);
}

}  // namespace
