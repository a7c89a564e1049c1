// The puzzle file's writer and reader without the screen, against hand-made files.
#include "puzzle/puzzle_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PLORIN_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A grid with something in every square, the squares outside the dimensions included, so
// that a read that touches what it should not shows.
PuzzleGridRecord Worked(int across, int down) {
  PuzzleGridRecord g;
  for (int c = 0; c <= MaxAcross; c++)
    for (int r = 0; r <= MaxDown; r++) {
      g.Letters[c][r] = uint8_t('A' + (c * 7 + r) % 26);
      g.Numbers[c][r] = uint8_t((c * 31 + r * 3) % 256);
      g.Marks[c][r] = uint8_t((c + r) % 3 == 0);
    }
  g.Across = uint8_t(across);
  g.Down = uint8_t(down);
  g.HeaderReserved = 0;
  return g;
}

bool Same(const PuzzleGridRecord& a, const PuzzleGridRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(PuzzleFileWriter, ExampleFiveByFiveByteForByte) {
  PuzzleGridRecord g = Worked(5, 5);
  for (int c = 1; c <= 5; c++)
    for (int r = 1; r <= 5; r++) {
      g.Letters[c][r] = ' ';
      g.Numbers[c][r] = 0;
    }
  g.Letters[1][1] = 'C';
  g.Numbers[1][1] = 1;
  g.Letters[1][2] = FillCode;
  std::string text = PuzzleFileText(g);
  EXPECT_EQ(text.size(), 141u);
  EXPECT_EQ(text, Fixture("example_5x5.plo"));
}

TEST(PuzzleFileWriter, EndsWithBlankAndHoldsOnlySquaresInUse) {
  PuzzleGridRecord g = Worked(7, 6);
  g.Letters[1][1] = 0;
  g.Numbers[7][6] = 255;
  g.Letters[7][6] = 0xE0;
  std::string text = PuzzleFileText(g);
  EXPECT_EQ(text.substr(0, 16), "PLORIN\r\n7 6  0\r\n");
  EXPECT_EQ(text.substr(text.size() - 9), " 224 255 ");
  EXPECT_EQ(text.find("\r\n", 16), std::string::npos) << "no line end after the pairs";
  EXPECT_EQ(text.substr(16, 2), "0 ") << "code 0 is written as 0";
  // 42 pairs, and nothing of the squares outside 7 x 6.
  std::istringstream pairs(text.substr(16));
  int n = 0, v;
  while (pairs >> v) n++;
  EXPECT_EQ(n, 2 * 7 * 6);
}

TEST(PuzzleFileReader, RoundTripKeepsMarksAndSquaresOutside) {
  PuzzleGridRecord saved = Worked(21, 21);
  for (int c = 1; c <= 21; c++)
    for (int r = 1; r <= 21; r++) {
      saved.Letters[c][r] = uint8_t((c * 21 + r) * 37 % 256);  // every kind of code, 0..255
      saved.Numbers[c][r] = uint8_t((c * 21 + r) * 11 % 256);
    }
  std::string text = PuzzleFileText(saved);

  PuzzleGridRecord now = Worked(21, 21);
  for (int c = 1; c <= 21; c++)
    for (int r = 1; r <= 21; r++) now.Marks[c][r] = uint8_t(c == r);
  PuzzleGridRecord expected = now;
  for (int c = 1; c <= 21; c++)
    for (int r = 1; r <= 21; r++) {
      expected.Letters[c][r] = saved.Letters[c][r];
      expected.Numbers[c][r] = saved.Numbers[c][r];
    }
  ASSERT_TRUE(ParsePuzzleFile(text, now));
  EXPECT_TRUE(Same(now, expected));
}

TEST(PuzzleFileReader, ExampleFile) {
  PuzzleGridRecord g = Worked(21, 21);
  PuzzleGridRecord before = g;
  ASSERT_TRUE(ParsePuzzleFile(Fixture("example_5x5.plo"), g));
  EXPECT_EQ(g.Across, 5);
  EXPECT_EQ(g.Down, 5);
  EXPECT_EQ(g.Letters[1][1], 'C');
  EXPECT_EQ(g.Numbers[1][1], 1);
  EXPECT_EQ(g.Letters[1][2], FillCode);
  EXPECT_EQ(g.Numbers[1][2], 0);
  EXPECT_EQ(g.Letters[5][5], ' ');
  EXPECT_EQ(g.Letters[6][1], before.Letters[6][1]);
  EXPECT_EQ(g.Numbers[1][6], before.Numbers[1][6]);
  EXPECT_EQ(std::memcmp(g.Marks, before.Marks, sizeof g.Marks), 0);
}

TEST(PuzzleFileReader, RefusedFirstLinesLeaveThePuzzle) {
  for (const char* name : {"magic_with_blank.plo", "magic_small_letters.plo", "empty.plo",
                           "lf_line_ends.plo"}) {
    PuzzleGridRecord g = Worked(21, 21), before = g;
    EXPECT_FALSE(ParsePuzzleFile(Fixture(name), g)) << name;
    EXPECT_TRUE(Same(g, before)) << name;
  }
}

TEST(PuzzleFileReader, LineTwoWithTwoDimensionsOnly) {
  PuzzleGridRecord g = Worked(21, 21);
  ASSERT_TRUE(ParsePuzzleFile(Fixture("two_dimensions_only.plo"), g));
  EXPECT_EQ(g.Across, 5);
  EXPECT_EQ(g.Letters[1][1], 'C');
  EXPECT_EQ(g.Numbers[1][1], 1);
  EXPECT_EQ(g.Letters[1][2], FillCode);
  EXPECT_EQ(g.Letters[5][5], ' ');
}

TEST(PuzzleFileReader, PairsOnePerLine) {
  PuzzleGridRecord g = Worked(21, 21);
  ASSERT_TRUE(ParsePuzzleFile(Fixture("pairs_one_per_line.plo"), g));
  EXPECT_EQ(g.Across, 5);
  EXPECT_EQ(g.Down, 6);
  for (int k = 1; k <= 30; k++) {
    int c = (k - 1) / 6 + 1, r = (k - 1) % 6 + 1;
    EXPECT_EQ(g.Letters[c][r], k == 1 ? 65 : 65 + k % 26) << k;
    EXPECT_EQ(g.Numbers[c][r], k) << k;
  }
}

TEST(PuzzleFileReader, FileEndingEarlyReadsZeros) {
  PuzzleGridRecord g = Worked(21, 21), before = g;
  ASSERT_TRUE(ParsePuzzleFile(Fixture("ends_early.plo"), g));
  EXPECT_EQ(g.Letters[1][3], 'H');
  EXPECT_EQ(g.Numbers[1][3], 3);
  EXPECT_EQ(g.Letters[1][4], 'I');
  EXPECT_EQ(g.Numbers[1][4], 0);
  for (int c = 1; c <= 5; c++)
    for (int r = 1; r <= 5; r++)
      if (c > 1 || r > 4) {
        EXPECT_EQ(g.Letters[c][r], 0) << c << "," << r;
        EXPECT_EQ(g.Numbers[c][r], 0) << c << "," << r;
      }
  EXPECT_EQ(g.Letters[6][6], before.Letters[6][6]);
}

TEST(PuzzleFileReader, FifteenOverTwentyOneKeepsTheRest) {
  PuzzleGridRecord g = Worked(21, 21), before = g;
  ASSERT_TRUE(ParsePuzzleFile(Fixture("fifteen_by_fifteen.plo"), g));
  EXPECT_EQ(g.Across, 15);
  EXPECT_EQ(g.Down, 15);
  for (int c = 1; c <= MaxAcross; c++)
    for (int r = 1; r <= MaxDown; r++) {
      bool inside = c <= 15 && r <= 15;
      EXPECT_EQ(g.Letters[c][r], inside ? 64 + (c + r) % 27 : before.Letters[c][r]);
      EXPECT_EQ(g.Numbers[c][r], inside ? (c * 16 + r) % 256 : before.Numbers[c][r]);
      EXPECT_EQ(g.Marks[c][r], before.Marks[c][r]);
    }
}

struct ContentCase {
  const char* name;
  std::string afterMagic;  // what follows "PLORIN" CR LF
  bool read;
  int across, down, letter11, number11;
};

const std::string Blanks5x5 = [] {
  std::string s;
  for (int i = 0; i < 24; i++) s += "32 0 ";
  return s;
}();

const ContentCase ContentCases[] = {
    {"Smallest", "5 5  0\r\n67 1 " + Blanks5x5, true, 5, 5, 67, 1},
    {"Largest", "23 21  0\r\n67 1 ", true, 23, 21, 67, 1},
    {"HexadecimalValues", "$5 $6\r\n$43 $FF ", true, 5, 6, 67, 255},
    {"SignedValues", "+5 +5\r\n+67 -0 ", true, 5, 5, 67, 0},
    {"ExtraHeaderNumbersSkipped", "5 5  0 99 abc\r\n67 1 ", true, 5, 5, 67, 1},
    {"DeleteCharacterInNumber", "5\t5\r\n\x01\x02" "67\x7F" "\x0C" "1", false, 0, 0, 0, 0},
    {"ControlsBetweenNumbers", "5\t5\r\n\x01\x02" "67\x0C" "1", true, 5, 5, 67, 1},
    {"EndOfFileCharacterEndsFile", "5 5  0\r\n67 1\x1A" "64 0 64 0", true, 5, 5, 67, 1},
    {"AcrossTooSmall", "4 5  0\r\n", false, 0, 0, 0, 0},
    {"AcrossTooLarge", "24 5  0\r\n", false, 0, 0, 0, 0},
    {"DownTooSmall", "5 4  0\r\n", false, 0, 0, 0, 0},
    {"DownTooLarge", "5 22  0\r\n", false, 0, 0, 0, 0},
    {"NegativeDimension", "-5 5\r\n", false, 0, 0, 0, 0},
    {"HugeDimension", "261 5\r\n", false, 0, 0, 0, 0},
    {"NoDimensions", "", false, 0, 0, 0, 0},
    {"DownMissing", "5", false, 0, 0, 0, 0},
    {"DimensionNoNumber", "5X 5\r\n", false, 0, 0, 0, 0},
    {"LetterCodeTooLarge", "5 5\r\n256 1 ", false, 0, 0, 0, 0},
    {"NumberTooLarge", "5 5\r\n67 256 ", false, 0, 0, 0, 0},
    {"NegativeNumber", "5 5\r\n67 -1 ", false, 0, 0, 0, 0},
    {"LastValueNoNumber", "5 5\r\n" + Blanks5x5 + "32 1A", false, 0, 0, 0, 0},
    {"LetterNotNumber", "5 5\r\nC 1 ", false, 0, 0, 0, 0},
    {"VeryLongNumber", "5 5\r\n" + std::string(300, '0') + "67 1", false, 0, 0, 0, 0},
    {"LongNumberWithLeadingZeros", "5 5\r\n" + std::string(200, '0') + "67 1", true, 5, 5, 67, 1},
};

void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.name; }

class PuzzleFileContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(PuzzleFileContent, ReadsOrRefusesWhole) {
  const ContentCase& c = GetParam();
  PuzzleGridRecord g = Worked(21, 21), before = g;
  bool read = ParsePuzzleFile("PLORIN\r\n" + c.afterMagic, g);
  EXPECT_EQ(read, c.read);
  if (!read) {
    EXPECT_TRUE(Same(g, before)) << "a refused file changed the puzzle";
    return;
  }
  EXPECT_EQ(g.Across, c.across);
  EXPECT_EQ(g.Down, c.down);
  EXPECT_EQ(g.Letters[1][1], c.letter11);
  EXPECT_EQ(g.Numbers[1][1], c.number11);
  EXPECT_EQ(std::memcmp(g.Marks, before.Marks, sizeof g.Marks), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, PuzzleFileContent, ::testing::ValuesIn(ContentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PuzzleFileReader, FirstLineLimits) {
  PuzzleGridRecord g = Worked(21, 21), before = g;
  EXPECT_FALSE(ParsePuzzleFile("PLORIN", g)) << "line 1 must end with CR";
  EXPECT_FALSE(ParsePuzzleFile("PLOR\x1AIN\r\n5 5\r\n", g));
  EXPECT_FALSE(ParsePuzzleFile(" PLORIN\r\n5 5\r\n", g));
  EXPECT_FALSE(ParsePuzzleFile(std::string(100000, 'P') + "\r\n5 5\r\n", g));
  EXPECT_TRUE(Same(g, before));
  EXPECT_TRUE(ParsePuzzleFile("PLORIN\r5 5\r\n", g)) << "CR alone ends line 1";
}

// A source that hands out the bytes a few at a time, and can fail after some of them.
struct Dribble {
  std::string bytes;
  size_t pos = 0, step = 1, failAt = std::string::npos;
  size_t requests = 0;
};

long DribbleRead(void* context, char* buffer, size_t size) {
  Dribble* d = static_cast<Dribble*>(context);
  d->requests++;
  if (d->pos >= d->failAt) return -1;
  size_t n = std::min({size, d->step, d->bytes.size() - d->pos});
  std::memcpy(buffer, d->bytes.data() + d->pos, n);
  d->pos += n;
  return long(n);
}

TEST(PuzzleFileReader, SameResultWhateverTheBlockSize) {
  for (const char* name : {"example_5x5.plo", "two_dimensions_only.plo", "pairs_one_per_line.plo",
                           "ends_early.plo", "fifteen_by_fifteen.plo", "lf_line_ends.plo"}) {
    PuzzleGridRecord whole = Worked(21, 21);
    bool wholeRead = ParsePuzzleFile(Fixture(name), whole);
    for (size_t step : {1, 2, 3, 7, 4096}) {
      PuzzleGridRecord g = Worked(21, 21);
      Dribble d;
      d.bytes = Fixture(name);
      d.step = step;
      EXPECT_EQ(ReadPuzzleFile(DribbleRead, &d, g) == PuzzleFileRead, wholeRead) << name << step;
      EXPECT_TRUE(Same(g, whole)) << name << " in blocks of " << step;
    }
  }
}

TEST(PuzzleFileReader, ReadErrorLeavesThePuzzle) {
  std::string file = Fixture("fifteen_by_fifteen.plo");
  for (size_t at : {size_t(0), size_t(3), size_t(20), file.size() / 2}) {
    PuzzleGridRecord g = Worked(21, 21), before = g;
    Dribble d;
    d.bytes = file;
    d.step = 5;
    d.failAt = at;
    EXPECT_EQ(ReadPuzzleFile(DribbleRead, &d, g), PuzzleFileUnreadable) << at;
    EXPECT_TRUE(Same(g, before)) << at;
  }
}

TEST(PuzzleFileReader, StopsAfterTheLastPair) {
  // What follows the last pair is never asked for: an endless file after a good puzzle
  // still reads.
  PuzzleGridRecord g = Worked(21, 21);
  Dribble d;
  d.bytes = Fixture("example_5x5.plo");
  d.step = 1;
  d.failAt = d.bytes.size();
  EXPECT_EQ(ReadPuzzleFile(DribbleRead, &d, g), PuzzleFileRead);
}

}  // namespace
