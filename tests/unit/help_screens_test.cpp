// Help pages: what ShowHelp writes on page 1, what it leaves alone, and what it answers.
#include "dialogs/help_screens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "help_test_host.h"
#include "platform/video_bios.h"

namespace {

const std::string Top = "\xC9" + std::string(42, '\xCD') + "\xBB";
const std::string Side = "\xBA" + std::string(42, ' ') + "\xBA";
const std::string Bottom = "\xC8" + std::string(42, '\xCD') + "\xBC";
const std::string Footer = "Press any key to proceed. Press ESC to quit help.";

class HelpPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPc();
    Pc.GraphicsMode = true;
    TheHost = nullptr;
  }
  void TearDown() override { TheHost = nullptr; }

  // Shows page `number`, closed by `key`; gives what ShowHelp left in its argument.
  uint8_t Show(uint8_t number, KeyPress key = EnterKey) {
    Pc.Keys.push_back(key);
    ShowHelp(number);
    return number;
  }
  // The inside of the frame on `row`, as the page text sees it: from column 20, 42 cells.
  static std::string Inside(int row) { return CellText(1, row, 20, 61); }
  static std::string Padded(const std::string& text) {
    return text + std::string(42 - text.size(), ' ');
  }
  // Rows 4..21 of the frame's inside, rows not given blank.
  static void ExpectText(const std::map<int, std::string>& rows) {
    for (int row = 4; row <= 21; row++) {
      auto it = rows.find(row);
      EXPECT_EQ(Inside(row), Padded(it == rows.end() ? "" : it->second)) << "row " << row;
    }
  }
};

TEST_F(HelpPage, TitleFrameAndFooterInTheirColoursAndPlaces) {
  Show(0);
  EXPECT_EQ(CellText(1, 2, 32, 49), "PLORIN HELP SCREEN");
  EXPECT_EQ(CellText(1, 3, 19, 62), Top);
  for (int row = 4; row <= 21; row++) {
    EXPECT_EQ(CellChar(1, 19, row), '\xBA') << row;
    EXPECT_EQ(CellChar(1, 62, row), '\xBA') << row;
  }
  EXPECT_EQ(CellText(1, 22, 19, 62), Bottom);
  EXPECT_EQ(CellText(1, 24, 1, 49), Footer);

  int colour = -1;
  CellChar(1, 32, 2, &colour);
  EXPECT_EQ(colour, 15);
  CellChar(1, 19, 3, &colour);
  EXPECT_EQ(colour, 10);
  CellChar(1, 62, 21, &colour);
  EXPECT_EQ(colour, 10);
  CellChar(1, 25, 4, &colour);  // the G of GENERAL
  EXPECT_EQ(colour, 10);
  CellChar(1, 1, 24, &colour);
  EXPECT_EQ(colour, 12);
}

TEST_F(HelpPage, GeneralMouseHelp) {
  Show(0);
  ExpectText({{4, "     GENERAL MOUSE ASSISTANCE:"},
              {6, "Click left button on menu to select."},
              {7, "Click left button on diagram to "},
              {8, "  fill or clear squares."},
              {9, "Click right button on diagram to "},
              {10, "  enter a square number."},
              {11, "Click both left and right buttons"},
              {12, "  (or middle button, if you have one)."},
              {13, "  to mark square for moving."}});
}

TEST_F(HelpPage, DimensionChangeKeepsRowsEightToTenBlank) {
  Show(2);
  ExpectText({{4, "CHANGE PUZZLE DIMENSIONS :"},
              {5, "  The puzzle diagram expands to maximum"},
              {6, "  size (23 by 21), and the dimensions"},
              {7, "  can now be reset."},
              {11, "  Click any mouse button, and the"},
              {12, "  new dimensions will be displayed"},
              {13, "  and saved."},
              {14, "  Make sure all data have been moved"},
              {15, "  within the new dimensions, else some"},
              {16, "  data may be lost."}});
}

TEST_F(HelpPage, MovingPagesShowTheFourArrows) {
  Show(10);
  ExpectText({{4, "MOVE DATA IN ALL SQUARES:"},
              {5, "  A short menu is shown of arrows:"},
              {6, "   \x18 \x19 \x1A \x1B"},
              {7, "  All data entered in the puzzle will"},
              {8, "  be moved in the direction of the arrow."},
              {9, "  You will be warned if any data will"},
              {10, "  move off the screen and be lost."}});
  Show(11);
  EXPECT_EQ(Inside(4), Padded("MOVE DATA IN MARKED SQUARES:"));
  EXPECT_EQ(Inside(6), Padded("   \x18 \x19 \x1A \x1B"));
  EXPECT_EQ(Inside(7), Padded("  Only data in marked squares will"));
}

TEST_F(HelpPage, EveryPageNumberGetsItsSubject) {
  const std::map<int, std::string> heading = {
      {0, "     GENERAL MOUSE ASSISTANCE:"}, {1, "TO RETRIEVE A PUZZLE FILE:"},
      {2, "CHANGE PUZZLE DIMENSIONS :"},    {3, "TO CLEAR PUZZLE DIAGRAM:"},
      {4, "TO CLEAR PUZZLE DIAGRAM:"},      {5, "TO CLEAR PUZZLE DIAGRAM:"},
      {6, "TO CLEAR PUZZLE DIAGRAM:"},      {7, "TO REDRAW THE DIAGRAM:"},
      {8, "TO CLEAR AND RESTART PROGRAM:"}, {9, "TO RETRIEVE A PUZZLE FILE:"},
      {10, "MOVE DATA IN ALL SQUARES:"},    {11, "MOVE DATA IN MARKED SQUARES:"},
      {12, "TO CLEAR PUZZLE DIAGRAM:"},     {13, "PRINT PUZZLE: "},
      {14, "EXIT : Quit program without saving."}};
  for (const auto& [number, text] : heading) {
    Show(uint8_t(number));
    EXPECT_EQ(Inside(4), Padded(text)) << "page " << number;
  }
}

TEST_F(HelpPage, PagesOfOneSubjectAreTheSamePicture) {
  auto picture = [this](uint8_t number) {
    Show(number);
    return std::vector<uint8_t>(&Pc.Pages[1][0][0], &Pc.Pages[1][0][0] + sizeof Pc.Pages[1]);
  };
  EXPECT_EQ(picture(1), picture(9));
  auto clearing = picture(3);
  for (uint8_t number : {4, 5, 6, 12}) EXPECT_EQ(picture(number), clearing) << int(number);
  EXPECT_NE(picture(7), clearing);
}

TEST_F(HelpPage, NumbersWithoutAPageShowOnlyTitleFrameAndFooter) {
  for (uint8_t number : {15, 20, 254, 255}) {
    Show(2);  // a long page first: nothing of it may stay
    EXPECT_EQ(Show(number, LetterKey('x')), 1);
    ExpectText({});
    EXPECT_EQ(CellText(1, 2, 32, 49), "PLORIN HELP SCREEN");
    EXPECT_EQ(CellText(1, 24, 1, 49), Footer);
  }
}

TEST_F(HelpPage, ALongPageLeavesNothingUnderAShortOne) {
  Show(2);
  Show(14);
  ExpectText({{4, "EXIT : Quit program without saving."}});
}

TEST_F(HelpPage, EscGives255AndAnyOtherKeyGives1) {
  EXPECT_EQ(Show(3, EscKey), 255);
  EXPECT_EQ(Show(3, EnterKey), 1);
  EXPECT_EQ(Show(3, LetterKey('q')), 1);
  EXPECT_EQ(Show(3, RightKey), 1);  // a key without a character
  EXPECT_EQ(Show(3, KeyPress{0x1A, 27}), 255);  // Ctrl+[ types ESC too
  EXPECT_TRUE(Pc.Keys.empty());
}

TEST_F(HelpPage, WorkingPageUntouchedAndShownAgain) {
  for (int y = 0; y < ScreenHeight; y++)
    for (int x = 0; x < ScreenWidth; x++) Pc.Pages[0][y][x] = uint8_t((x / 7 + y / 3) % 16);
  std::vector<uint8_t> before(&Pc.Pages[0][0][0], &Pc.Pages[0][0][0] + sizeof Pc.Pages[0]);
  for (uint8_t number : {0, 2, 13, 99}) Show(number);
  EXPECT_EQ(std::vector<uint8_t>(&Pc.Pages[0][0][0], &Pc.Pages[0][0][0] + sizeof Pc.Pages[0]),
            before);
  EXPECT_EQ(Pc.DisplayedPage, 0);
}

TEST_F(HelpPage, DrawsNothingOutsideTitleFrameAndFooter) {
  std::memset(Pc.Pages[1], 7, sizeof Pc.Pages[1]);
  Show(13);
  auto written = [](int column, int row) {
    return (row == 2 && column >= 32 && column <= 49) || (row >= 3 && row <= 22 && column >= 19 && column <= 62) ||
           (row == 24 && column >= 1 && column <= 49);
  };
  for (int row = 0; row < 25; row++)
    for (int column = 0; column < 80; column++) {
      if (written(column, row)) continue;
      bool untouched = true;
      for (int y = 0; y < 14; y++)
        for (int x = 0; x < 8; x++) untouched &= Pc.Pages[1][row * 14 + y][column * 8 + x] == 7;
      EXPECT_TRUE(untouched) << "cell " << column << "," << row;
    }
}

TEST_F(HelpPage, PageOneIsShownWhileWaitingForTheKey) {
  ScriptedHost host;
  TheHost = &host;
  std::string footerSeen;
  int shownWhileWaiting = -1;
  host.onWait = [&] {
    shownWhileWaiting = Pc.DisplayedPage;
    footerSeen = CellText(1, 24, 1, 49);
  };
  host.script = {EnterKey};
  uint8_t number = 8;
  ShowHelp(number);
  EXPECT_EQ(shownWhileWaiting, 1);
  EXPECT_EQ(footerSeen, Footer);  // the page is complete before the key is read
  EXPECT_EQ(Pc.DisplayedPage, 0);
}

TEST(BiosWriteString, OneCellPerCharacterOnOneRowAndNothingForEmptyText) {
  ResetPc();
  Pc.GraphicsMode = true;
  BiosWriteString(76, 5, 1, "ABCDEF", 9);  // runs off the row's end: the row stays 5
  EXPECT_EQ(CellText(1, 5, 76, 79), "ABCD");
  EXPECT_EQ(CellText(1, 6), std::string(80, ' '));
  int colour = -1;
  CellChar(1, 77, 5, &colour);
  EXPECT_EQ(colour, 9);
  std::vector<uint8_t> before(&Pc.Pages[1][0][0], &Pc.Pages[1][0][0] + sizeof Pc.Pages[1]);
  BiosWriteString(0, 0, 1, "", 9);
  EXPECT_EQ(std::vector<uint8_t>(&Pc.Pages[1][0][0], &Pc.Pages[1][0][0] + sizeof Pc.Pages[1]),
            before);
}

}  // namespace

// What a row of text and a repeated character must leave, pixel by pixel: each cell's glyph
// bits in the colour, the rest of the cell in colour 0, columns from 80 on not drawn.
class TextCells : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPc();
    Pc.GraphicsMode = true;
    // Something on both pages to be written over or left alone.
    for (int page = 0; page < 2; page++)
      for (int y = 0; y < ScreenHeight; y++)
        for (int x = 0; x < ScreenWidth; x++) Pc.Pages[page][y][x] = uint8_t((x * 7 + y * 3 + page) % 16);
  }
  static void ReferenceCell(int page, int column, int row, uint8_t ch, uint8_t colour) {
    if (page > 1 || row >= 25 || column >= 80) return;
    for (int y = 0; y < 14; y++)
      for (int x = 0; x < 8; x++)
        Pc.Pages[page][row * 14 + y][column * 8 + x] = (Font8x14[ch][y] & (0x80 >> x)) ? (colour & 15) : 0;
  }
  static std::vector<uint8_t> Pages() {
    return std::vector<uint8_t>(&Pc.Pages[0][0][0], &Pc.Pages[0][0][0] + sizeof Pc.Pages);
  }
};

TEST_F(TextCells, ARowOfTextIsItsCharactersWrittenOneByOne) {
  struct Case {
    uint8_t column, row, page;
    std::string text;
    uint8_t colour;
  };
  const std::string frame = "\xBA" + std::string(42, ' ') + "\xBA";
  const Case cases[] = {
      {19, 4, 1, frame, 10},
      {20, 7, 1, "  F1 : this page.", 10},
      {0, 0, 1, std::string(80, '\xCD'), 0x9C},        // a run over the whole row; colour's high bits
      {70, 24, 1, "aaaabbbb  cc\xDB\xDB\xDB", 15},     // runs past the row's end
      {250, 3, 1, std::string(20, 'Q') + "rs", 12},    // the column comes round to 0
      {10, 5, 0, std::string(300, 'x'), 2},            // round twice: later cells over earlier
      {5, 25, 1, "below the last row", 7},
      {5, 3, 2, "no such page", 7},
      {0, 1, 1, "\x01\x02\x18\x19\x1A\x1B\xFF\x80", 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (int displayed = 0; displayed < 2; displayed++) {
      SetUp();
      Pc.DisplayedPage = displayed;
      uint8_t column = c.column;
      for (unsigned char ch : c.text) {
        ReferenceCell(c.page, column, c.row, ch, c.colour);
        column++;
      }
      const std::vector<uint8_t> expected = Pages();

      SetUp();
      Pc.DisplayedPage = displayed;
      const uint64_t version = Pc.PictureVersion;
      BiosWriteString(c.column, c.row, c.page, c.text, c.colour);
      EXPECT_TRUE(Pages() == expected) << displayed;
      EXPECT_EQ(Pc.PictureVersion != version, c.page == displayed && c.row < 25) << displayed;
      // The cursor is left on the last character's cell.
      BiosCharAttr(c.page, 'M', 3, 1);
      const std::vector<uint8_t> written = Pages();
      std::memcpy(&Pc.Pages[0][0][0], expected.data(), expected.size());
      ReferenceCell(c.page, uint8_t(c.column + c.text.size() - 1), c.row, 'M', 3);
      EXPECT_TRUE(written == Pages()) << displayed;
    }
  }
}

TEST_F(TextCells, ACharacterRepeatedStopsAtTheRowsEnd) {
  struct Case {
    uint8_t column, row;
    uint16_t count;
  };
  const Case cases[] = {{0, 0, 0}, {3, 2, 1}, {10, 24, 5}, {0, 12, 80}, {75, 9, 200}, {79, 1, 65535}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::vector<uint8_t> expected;
    for (int column = c.column; column < c.column + c.count; column++) ReferenceCell(1, column, c.row, '\xB1', 11);
    expected = Pages();
    SetUp();
    BiosCursor(1, c.row, c.column);
    BiosCharAttr(1, '\xB1', 11, c.count);
    EXPECT_TRUE(Pages() == expected);
    SetUp();
  }
}
