#include "screen/screen_layout.h"

#include <random>
#include <string>
#include <vector>

#include "working_screen_fixture.h"

namespace {

class ScreenLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenTestScreen();
    PaintPage(0, 0, 639, 349, 5);  // magenta everywhere: what stays magenta was not touched
  }
  // True when only the rectangle changed colour, within the band (y1b..y2b) checked.
  static bool OnlyInside(int x1, int y1, int x2, int y2) {
    for (int y = 0; y < ScreenHeight; y++)
      for (int x = 0; x < ScreenWidth; x++) {
        const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        if (!inside && Px(x, y) != 5) return false;
      }
    return true;
  }
};

TEST_F(ScreenLayoutTest, EmptyInfo1BlanksItsLineAndNothingElse) {
  ShowInfo1("");
  EXPECT_EQ(ColoursIn(450, 320, 639, 328), Bit(1));
  EXPECT_TRUE(OnlyInside(450, 320, 639, 328));
}

TEST_F(ScreenLayoutTest, LongInfo2IsCutAtTheScreenEdge) {
  ShowInfo2("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");  // 30 characters, 240 pixels from x 450
  EXPECT_EQ(ColoursIn(450, 329, 639, 339), Bit(1) | Bit(10));
  EXPECT_TRUE(ColoursIn(632, 329, 639, 339) & Bit(10));  // the 24th W, cut at 639
  EXPECT_TRUE(OnlyInside(450, 329, 639, 339));
}

TEST_F(ScreenLayoutTest, Info1TextInLightGreen) {
  ShowInfo1("I");
  EXPECT_EQ(ColoursIn(450, 320, 457, 327), Bit(1) | Bit(10));
  EXPECT_EQ(ColoursIn(458, 320, 639, 328), Bit(1));
  EXPECT_TRUE(OnlyInside(450, 320, 639, 328));
}

TEST_F(ScreenLayoutTest, StatusLineFromX1) {
  ShowStatus("Status");
  EXPECT_EQ(ColoursIn(1, 340, 639, 349), Bit(1) | Bit(11));
  EXPECT_EQ(ColoursIn(1, 340, 4, 349), Bit(1));
  EXPECT_TRUE(OnlyInside(1, 340, 639, 349));
}

TEST_F(ScreenLayoutTest, PromptLineAndPromptArea) {
  ClearPromptLine();
  EXPECT_EQ(ColoursIn(450, 240, 639, 250), Bit(1));
  EXPECT_TRUE(OnlyInside(450, 240, 639, 250));
  ClearPromptArea();
  EXPECT_EQ(ColoursIn(450, 240, 639, 319), Bit(1));
  EXPECT_TRUE(OnlyInside(450, 240, 639, 319));
}

TEST_F(ScreenLayoutTest, LegendsLeaveFullViewportAndLightCyan) {
  DrawLegends();
  EXPECT_EQ(getcolor(), 11);
  putpixel(0, 0, 3);  // lands at the screen's corner only with the whole screen as viewport
  EXPECT_EQ(Px(0, 0), 3);
  linesettingstype s;
  getlinesettings(&s);
  EXPECT_EQ(s.thickness, NORM_WIDTH);  // the thick outline does not outlive the box
}

TEST_F(ScreenLayoutTest, LegendBoxes) {
  DrawLegends();
  // Diagram box: light green outline, brown inside, light green text.
  EXPECT_EQ(ColoursIn(450, 253, 558, 254), Bit(10));
  EXPECT_EQ(ColoursIn(450, 302, 558, 303), Bit(10));
  EXPECT_EQ(ColoursIn(450, 253, 451, 303), Bit(10));
  EXPECT_EQ(ColoursIn(557, 253, 558, 303), Bit(10));
  EXPECT_EQ(ColoursIn(452, 255, 556, 301), Bit(6) | Bit(10));
  EXPECT_EQ(ColoursIn(550, 290, 555, 300), Bit(6));
  // Menu box: yellow outline, magenta inside, yellow text.
  EXPECT_EQ(ColoursIn(573, 253, 631, 254), Bit(14));
  EXPECT_EQ(ColoursIn(630, 253, 631, 303), Bit(14));
  EXPECT_EQ(ColoursIn(575, 255, 629, 301), Bit(5) | Bit(14));
  // The gap between the boxes is not drawn.
  EXPECT_EQ(ColoursIn(560, 253, 571, 303), Bit(5));
  EXPECT_TRUE(OnlyInside(450, 253, 631, 303));
}

// Keys are handed to a yes/no question from the buffer; without a host an empty buffer ends
// the run, so every key the question needs is put there first.
void TypeAhead(std::initializer_list<KeyPress> keys) {
  for (const auto& k : keys) Pc.Keys.push_back(k);
}

TEST_F(ScreenLayoutTest, YesNoTakesOnlyYOrN) {
  struct Case {
    std::initializer_list<KeyPress> keys;
    bool answer;
  };
  const KeyPress esc{0x01, 27}, enter{0x1C, 13}, digit{0x03, '2'}, up{0x48, 0};
  const KeyPress y{0x15, 'y'}, Y{0x15, 'Y'}, n{0x31, 'n'}, N{0x31, 'N'};
  const Case cases[] = {
      {{y}, true}, {{Y}, true}, {{n}, false}, {{N}, false}, {{esc, enter, digit, up, y}, true},
      {{enter, esc, N}, false},
  };
  for (const auto& c : cases) {
    Pc.Keys.clear();
    TypeAhead(c.keys);
    EXPECT_EQ(AskYesNo("Quit program? (Y/N) "), c.answer);
    EXPECT_TRUE(Pc.Keys.empty());
  }
}

TEST_F(ScreenLayoutTest, YesNoLeavesItsQuestionInLightRed) {
  TypeAhead({{0x31, 'n'}, {0x1E, 'a'}});
  AskYesNo("Q");
  EXPECT_EQ(ColoursIn(450, 240, 457, 247), Bit(5) | Bit(12));
  EXPECT_TRUE(OnlyInside(450, 240, 457, 247));
  EXPECT_EQ(Pc.Keys.size(), 1u);  // the key after the answer is not read
}

TEST_F(ScreenLayoutTest, ReportWaitsForAKeyThenClearsThePromptArea) {
  TypeAhead({{0x39, ' '}});
  ReportAndWait("Cannot find file.", true);
  EXPECT_TRUE(Pc.Keys.empty());
  EXPECT_EQ(ColoursIn(450, 240, 639, 319), Bit(1));
  EXPECT_TRUE(OnlyInside(450, 240, 639, 319));
}

}  // namespace

namespace {

// The legends drawn again look as the legends drawn on a fresh screen, whatever has drawn
// over them in between (or nothing), and the drawing state is left the same.
TEST(Legends, DrawnAgainAsOnAFreshScreen) {
  OpenTestScreen();
  DrawLegends();
  std::vector<uint8_t> fresh(&Pc.Pages[0][0][0], &Pc.Pages[0][0][0] + sizeof Pc.Pages[0]);
  for (int round = 0; round < 8; round++) {
    switch (round % 4) {
      case 0: break;  // nothing drew
      case 1: setfillstyle(SOLID_FILL, 1); bar(450, 240, 639, 319); break;  // the prompt area blanked
      case 2: setcolor(12); outtextxy(500, 280, "x"); break;
      case 3: putpixel(631, 303, 2); break;  // the last corner pixel
    }
    setcolor(3);
    setfillstyle(SLASH_FILL, 9);
    if (round >= 4) setviewport(10, 10, 200, 200, 1);  // drawn or put back, in their own place
    DrawLegends();
    for (int y = 253; y <= 303; y++)
      for (int x = 450; x <= 631; x++)
        if (x <= 558 || x >= 573) {  // the two boxes
          ASSERT_EQ(Pc.Pages[0][y][x], fresh[size_t(y * ScreenWidth + x)]) << "round " << round << " at " << x << "," << y;
        }
    EXPECT_EQ(getcolor(), 11);
    putpixel(0, 0, 0);  // the fill style as drawing leaves it: a bar shows it
    bar(0, 0, 7, 7);
    EXPECT_EQ(Pc.Pages[0][0][0], 5) << "round " << round;
  }
}

}  // namespace

namespace {

// The status line put back from a picture taken on another background gives what drawing it
// gives, and leaves the drawing state as drawing does.
TEST(StatusLine, PutBackAsDrawnOnAnyBackground) {
  OpenTestScreen();
  auto noise = [](unsigned seed) {
    std::mt19937 rng(seed);
    for (auto& row : Pc.Pages[0])
      for (uint8_t& p : row) p = uint8_t(rng() % 16);
    NotePageDrawing(0, 0, ScreenWidth - 1, ScreenHeight - 1);
  };
  auto others = [] {  // texts enough to put the line's picture out of mind
    for (const char* t : {"one", "two", "three", "four", "five"}) ShowStatus(t);
  };
  const std::string text = "Buttons: left=fill/clear  right=number";
  auto shown = [&](unsigned seed) {
    noise(seed);
    setcolor(4);
    setfillstyle(SLASH_FILL, 13);
    ShowStatus(text);
    EXPECT_EQ(getcolor(), 11);
    return std::vector<uint8_t>(&Pc.Pages[0][0][0], &Pc.Pages[0][0][0] + sizeof Pc.Pages[0]);
  };
  others();
  const std::vector<uint8_t> drawn = shown(1);
  others();
  shown(2);  // drawn again on another background, and kept
  const std::vector<uint8_t> putBack = shown(1);
  EXPECT_TRUE(putBack == drawn);
  bar(0, 0, 7, 7);  // the fill style drawing left: solid blue
  EXPECT_EQ(Pc.Pages[0][3][3], 1);
}

}  // namespace
