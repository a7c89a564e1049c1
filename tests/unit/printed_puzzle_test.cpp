// The bytes of the printed puzzle, built from the puzzle grid.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "devices/printed_puzzle.h"
#include "platform/font_data.h"
#include "platform/printer_port.h"
#include "puzzle/puzzle_grid.h"
#include "screen/screen_layout.h"
#include "support/headless_run.h"
#include "support/recording_host.h"
#include "working_screen_fixture.h"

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

// ---- The command: the screen around the print ----

// True when page 0 shows text in the 8 x 8 font at (x, y) in colour ink on colour paper.
bool PageShows(const uint8_t (&page)[ScreenHeight][ScreenWidth], int x, int y, const std::string& text, int ink,
               int paper) {
  for (size_t i = 0; i < text.size(); ++i)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        bool set = Font8x8[uint8_t(text[i])][row] & (0x80 >> col);
        if (page[y + row][x + 8 * int(i) + col] != (set ? ink : paper)) return false;
      }
  return true;
}

// A spooler whose lp waits, once started, until the test lets it go: meanwhile the test
// looks at the screen that the program shows during the print.
struct PrintCommand : testing::Test {
  RecordingHostScope scope;
  std::string dir, oldPath;
  void SetUp() override {
    OpenTestScreen(5, 5);
    TheHost = &scope.host;
    char pattern[] = "/tmp/plorin-print-XXXXXX";
    dir = mkdtemp(pattern);
    oldPath = std::getenv("PATH");
    mkdir((dir + "/bin").c_str(), 0755);
    Script("lpstat", "case \"$1\" in -r) echo 'scheduler is running';; -d) echo 'system default destination: Desk';; esac\n");
    Script("lp", ": > " + dir + "/started\ni=0\nwhile [ ! -e " + dir + "/go ] && [ $i -lt 600 ]; do /bin/sleep 0.05; i=$((i+1)); done\n");
    setenv("PATH", (dir + "/bin").c_str(), 1);
    PrinterDestination = "lp";
  }
  void TearDown() override {
    PrinterDestination = "";
    setenv("PATH", oldPath.c_str(), 1);
    std::system(("rm -rf " + dir).c_str());
  }
  void Script(const std::string& name, const std::string& body) {
    std::string file = dir + "/bin/" + name;
    std::ofstream(file) << "#!/bin/sh\n" << body;
    chmod(file.c_str(), 0755);
  }
};

TEST_F(PrintCommand, ShowsPrintingWhileItPrintsThenTheReport) {
  PuzzleGrid.Letters[1][1] = 'A';
  HostKeyPressed(0x2D, 'x');  // the answer to the report
  int pointerCounter = Pc.PointerCounter;
  static uint8_t during[ScreenHeight][ScreenWidth];
  bool seen = false;
  std::thread watcher([&] {
    for (int tenth = 0; tenth < 300 && !seen; ++tenth) {
      if (access((dir + "/started").c_str(), F_OK) == 0) {
        std::memcpy(during, Pc.Pages[0], sizeof during);
        seen = true;
      } else {
        timespec pause{0, 100 * 1000000};
        nanosleep(&pause, nullptr);
      }
    }
    std::ofstream(dir + "/go") << "";
  });
  PrintPuzzle();
  watcher.join();
  ASSERT_TRUE(seen) << "the spooler was never started";
  EXPECT_TRUE(PageShows(during, 450, 320, "Printing ... ", 10, 1));
  EXPECT_EQ(ColoursIn(450, 320, 639, 328), Bit(1)) << "InfoLine1 empty afterwards";
  EXPECT_TRUE(Pc.Keys.empty()) << "the report took its key";
  EXPECT_EQ(Pc.Pages[0][300][540], 6) << "the legends are drawn again";
  EXPECT_EQ(Pc.PointerCounter, pointerCounter);
  EXPECT_EQ(PuzzleGrid.Letters[1][1], 'A');
}

}  // namespace
