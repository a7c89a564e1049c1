// The bytes of the printed puzzle, built from the puzzle grid.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "devices/printed_puzzle.h"
#include "puzzle/puzzle_grid.h"

namespace {

void NewPuzzle(int across, int down) {
  ResetGrid();
  PuzzleGrid.Across = uint8_t(across);
  PuzzleGrid.Down = uint8_t(down);
}

// The stream cut at every CR LF; the last line's CR LF ends the stream.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0, end;
  while ((end = bytes.find("\r\n", start)) != std::string::npos) {
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
  return lines;
}

// What the head prints of a line: one string per pass (a CR starts another pass over the
// same line), control sequences ESC "S0" and ESC "T" left out.
std::vector<std::string> Passes(const std::string& line) {
  std::vector<std::string> passes(1);
  for (size_t i = 0; i < line.size(); ++i) {
    if (line.compare(i, 3, "\x1BS0") == 0) {
      i += 2;
    } else if (line.compare(i, 2, "\x1BT") == 0) {
      i += 1;
    } else if (line[i] == '\r') {
      passes.emplace_back();
    } else {
      EXPECT_NE(line[i], '\x1B') << "an ESC that is no superscript sequence";
      passes.back() += line[i];
    }
  }
  return passes;
}

// The three printed columns inside square `column` of a pass.
std::string Inside(const std::string& pass, int column) { return pass.substr(4 * (column - 1) + 1, 3); }

// The raw bytes of square `column` on a number line: from after its left bar to its right bar.
std::string RawCell(const std::string& line, int column) {
  size_t at = 0;
  for (int bars = 0; bars < column; ++bars) at = line.find('\xB3', at) + 1;
  return line.substr(at, line.find('\xB3', at) - at);
}

TEST(PrintedPuzzle, WorkedExampleByteForByte) {
  NewPuzzle(2, 1);
  PuzzleGrid.Numbers[1][1] = 1;
  PuzzleGrid.Letters[1][1] = 'A';
  PuzzleGrid.Letters[2][1] = FillCode;
  const std::string expected =
      "\r\n"
      "_________\r\n"
      "\xB3\x1BS0  1\x1BT\xB3\xB2\xB2\xB2\xB3\r\n"
      "\xB3 A \xB3\xB2\xB2\xB2\xB3\r_________\r\n";
  EXPECT_EQ(PrintedPuzzleBytes(), expected);
}

TEST(PrintedPuzzle, LargestDiagramLinesAre93ColumnsOnEveryPass) {
  NewPuzzle(23, 21);
  // A mixture on every row: numbers of all widths, letters, accented and Greek letters,
  // filled squares with and without numbers.
  const uint8_t letters[] = {'A', 0x80, 0x9A, 0xE0, 'Z', '?', ' '};
  for (int c = 1; c <= 23; ++c)
    for (int r = 1; r <= 21; ++r) {
      int k = c * 7 + r * 3;
      PuzzleGrid.Letters[c][r] = (k % 5 == 0) ? FillCode : letters[k % 7];
      PuzzleGrid.Numbers[c][r] = uint8_t(k % 4 == 0 ? 0 : (k * 37) % 256);
    }
  std::vector<std::string> lines = Lines(PrintedPuzzleBytes());
  ASSERT_EQ(lines.size(), 2u + 2 * 21);
  EXPECT_EQ(lines[0], "");
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> passes = Passes(lines[i]);
    // The border and number lines print in one pass, the letter lines in two (underline).
    size_t expectedPasses = (i >= 3 && i % 2 == 1) ? 2 : 1;
    ASSERT_EQ(passes.size(), expectedPasses) << "line " << i;
    for (const std::string& pass : passes) EXPECT_EQ(pass.size(), 93u) << "line " << i;
  }
}

TEST(PrintedPuzzle, EveryLetterLineIsUnderlinedOverItself) {
  NewPuzzle(5, 5);
  std::vector<std::string> lines = Lines(PrintedPuzzleBytes());
  ASSERT_EQ(lines.size(), 12u);
  for (int row = 1; row <= 5; ++row) {
    std::vector<std::string> passes = Passes(lines[2 * row + 1]);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0], "\xB3   \xB3   \xB3   \xB3   \xB3   \xB3");
    EXPECT_EQ(passes[1], std::string(21, '_'));
  }
}

TEST(PrintedPuzzle, FilledSquareWithNumberPrintsFilled) {
  NewPuzzle(5, 5);
  PuzzleGrid.Letters[3][2] = FillCode;
  PuzzleGrid.Numbers[3][2] = 17;  // possible after reading a puzzle file
  std::vector<std::string> lines = Lines(PrintedPuzzleBytes());
  EXPECT_EQ(RawCell(lines[4], 3), "\xB2\xB2\xB2") << "number line";
  EXPECT_EQ(lines[4].find('\x1B'), std::string::npos) << "no number is printed";
  EXPECT_EQ(Inside(Passes(lines[5])[0], 3), "\xB2\xB2\xB2") << "letter line";
}

TEST(PrintedPuzzle, NumbersOfOneTwoAndThreeDigitsEndInTheSameColumn) {
  NewPuzzle(5, 5);
  PuzzleGrid.Numbers[1][1] = 7;
  PuzzleGrid.Numbers[2][1] = 42;
  PuzzleGrid.Numbers[3][1] = 255;
  std::string numberLine = Lines(PrintedPuzzleBytes())[2];
  EXPECT_EQ(RawCell(numberLine, 1), "\x1BS0  7\x1BT");
  EXPECT_EQ(RawCell(numberLine, 2), "\x1BS0 42\x1BT");
  EXPECT_EQ(RawCell(numberLine, 3), "\x1BS0" "255\x1BT");
  EXPECT_EQ(RawCell(numberLine, 4), "   ");
  std::string printed = Passes(numberLine)[0];
  EXPECT_EQ(printed, "\xB3  7\xB3 42\xB3" "255\xB3   \xB3   \xB3");
}

TEST(PrintedPuzzle, NumberWithoutLetterLeavesThreeBlanksOnTheLetterLine) {
  NewPuzzle(5, 5);
  PuzzleGrid.Numbers[2][4] = 9;
  PuzzleGrid.Letters[3][4] = 'Q';
  std::vector<std::string> lines = Lines(PrintedPuzzleBytes());
  EXPECT_EQ(Inside(Passes(lines[8])[0], 2), "  9");
  EXPECT_EQ(Inside(Passes(lines[9])[0], 2), "   ");
  EXPECT_EQ(Inside(Passes(lines[9])[0], 3), " Q ");
}

TEST(PrintedPuzzle, PrintsOnlyTheSquaresInUseAndNoMarks) {
  NewPuzzle(23, 21);
  PuzzleGrid.Letters[23][21] = 'X';
  PuzzleGrid.Numbers[23][21] = 99;
  PuzzleGrid.Across = 5;
  PuzzleGrid.Down = 5;
  PuzzleGrid.Marks[2][2] = 1;
  std::string bytes = PrintedPuzzleBytes();
  EXPECT_EQ(bytes.find('X'), std::string::npos);
  EXPECT_EQ(bytes.find("99"), std::string::npos);
  NewPuzzle(5, 5);
  EXPECT_EQ(PrintedPuzzleBytes(), bytes) << "a mark changes nothing on paper";
}

TEST(PrintedPuzzle, LeavesThePuzzleUnchanged) {
  NewPuzzle(7, 6);
  PuzzleGrid.Letters[1][1] = 'K';
  PuzzleGrid.Letters[2][2] = FillCode;
  PuzzleGrid.Numbers[2][2] = 3;
  PuzzleGrid.Marks[4][4] = 1;
  PuzzleGridRecord before = PuzzleGrid;
  PrintedPuzzleBytes();
  EXPECT_EQ(std::memcmp(&before, &PuzzleGrid, sizeof before), 0);
}

}  // namespace
