#include "screen/menu_panel.h"

#include "devices/mouse_keyboard.h"
#include "working_screen_fixture.h"

#include <random>
#include <vector>

namespace {

// The shape the driver holds, told apart by hot spot and the first mask rows.
int ShapeShown() {
  if (Pc.HotX == 1 && Pc.HotY == 0 && Pc.ScreenMask[0] == 0x3FFF) return ArrowPointer;
  if (Pc.HotX == 0 && Pc.HotY == 0 && Pc.ScreenMask[0] == 0x9FFF) return SlantHandPointer;
  if (Pc.HotX == 5 && Pc.HotY == 0 && Pc.ScreenMask[1] == 0xF3FF) return UpHandPointer;
  return 0;
}

struct HitCase {
  uint16_t x, y, buttons;
  int item, shape;
};

TEST(MenuHitTest, Table) {
  OpenTestScreen();
  ASSERT_TRUE(MouseReset());
  const HitCase cases[] = {
      {451, 3, LeftButton, 1, UpHandPointer},     // first pixel row of the band
      {451, 2, LeftButton, 0, ArrowPointer},      // one above it
      {450, 100, LeftButton, 0, ArrowPointer},    // x must exceed left
      {610, 100, LeftButton, 0, ArrowPointer},    // and stay below right
      {609, 100, LeftButton, 7, UpHandPointer},
      {500, 17, LeftButton, 1, UpHandPointer},    // the last text row of item 1
      {500, 18, LeftButton, 2, UpHandPointer},    // the band of item 2 begins
      {500, 15, LeftButton, 1, UpHandPointer},
      {500, 97, LeftButton, 6, UpHandPointer},
      {500, 98, LeftButton, 7, UpHandPointer},
      {500, 223, LeftButton, 14, UpHandPointer},
      {609, 225, LeftButton, 14, UpHandPointer},
      {609, 226, LeftButton, 0, ArrowPointer},
      {500, 100, 0, 0, UpHandPointer},            // no button: no item, but the hand shows
      {500, 100, RightButton, 7, UpHandPointer},  // any button counts
      {500, 100, MiddleButton, 7, UpHandPointer},
      {500, 100, LeftButton | RightButton, 7, UpHandPointer},
      {300, 100, LeftButton, 0, ArrowPointer},    // blank screen beside the menu
      {500, 300, RightButton, 0, ArrowPointer},   // below it
  };
  for (const auto& c : cases) {
    SetPointerShape(SlantHandPointer);  // so that every case must set its own shape
    EXPECT_EQ(MenuHitTest(450, 10, 610, 234, 16, c.x, c.y, c.buttons), c.item)
        << c.x << "," << c.y << " buttons " << c.buttons;
    EXPECT_EQ(ShapeShown(), c.shape) << c.x << "," << c.y;
  }
}

// Unsigned compare: a band top below zero wraps round, so nothing is ever inside.
TEST(MenuHitTest, BandAboveTheScreenTopWrapsRound) {
  OpenTestScreen();
  ASSERT_TRUE(MouseReset());
  EXPECT_EQ(MenuHitTest(450, 4, 610, 228, 16, 500, 10, LeftButton), 0);
  EXPECT_EQ(ShapeShown(), ArrowPointer);
}

TEST(BuildMenu, GeometryAndPanel) {
  OpenTestScreen();
  BuildMenu();
  EXPECT_EQ(MenuGeometry.count, 14);
  EXPECT_EQ(MenuGeometry.left, 450);
  EXPECT_EQ(MenuGeometry.top, 10);
  EXPECT_EQ(MenuGeometry.right, 610);
  EXPECT_EQ(MenuGeometry.bottom, 234);
  EXPECT_EQ(MenuGeometry.rowHeight, 16);
  EXPECT_EQ(MenuGeometry.textColour, 0);
  EXPECT_EQ(MenuGeometry.fillColour, 3);
  EXPECT_EQ(MenuGeometry.outlineColour, 5);
  EXPECT_EQ(MenuItems[1], "A.Retrieve file");
  EXPECT_EQ(MenuItems[10], "J.Move all data:\x18\x19\x1A\x1B");
  EXPECT_EQ(MenuItems[14], "N.Exit program");

  // Magenta outline around a cyan inside.
  EXPECT_EQ(ColoursIn(443, 3, 617, 3), Bit(5));
  EXPECT_EQ(ColoursIn(443, 235, 617, 235), Bit(5));
  EXPECT_EQ(ColoursIn(443, 3, 443, 235), Bit(5));
  EXPECT_EQ(ColoursIn(617, 3, 617, 235), Bit(5));
  EXPECT_EQ(ColoursIn(444, 4, 449, 234), Bit(3));
  EXPECT_EQ(ColoursIn(611, 4, 616, 234), Bit(3));
  EXPECT_EQ(ColoursIn(444, 4, 616, 9), Bit(3));
  // The items in black on their rows, cyan between them.
  for (int k = 1; k <= 14; k++) {
    const int y = 10 + 16 * (k - 1);
    const int width = int(MenuItems[k].size()) * 8;
    EXPECT_EQ(ColoursIn(450, y, 450 + width - 1, y + 7), Bit(0) | Bit(3)) << k;
    EXPECT_EQ(ColoursIn(450 + width, y, 616, y + 7), Bit(3)) << k;
    EXPECT_EQ(ColoursIn(444, y + 8, 616, y + 15), Bit(3)) << k;
  }
  // Nothing outside the panel.
  EXPECT_EQ(ColoursIn(440, 0, 639, 1), Bit(0));
  EXPECT_EQ(ColoursIn(440, 238, 639, 349), Bit(0));
  EXPECT_EQ(ColoursIn(620, 0, 639, 349), Bit(0));

  // The pointer stands on item 1 and is shown.
  EXPECT_EQ(Pc.MouseX, 455);
  EXPECT_EQ(Pc.MouseY, 15);
  EXPECT_EQ(Pc.PointerCounter, 0);
}

// Noise over the whole page, counted as drawing so that nothing kept of it stays trusted.
void NoisePage(unsigned seed) {
  std::mt19937 rng(seed);
  for (auto& row : Pc.Pages[0])
    for (uint8_t& p : row) p = uint8_t(rng() % 16);
  NotePageDrawing(0, 0, ScreenWidth - 1, ScreenHeight - 1);
}

struct DrawingState {
  int colour, thickness, fillPixel;
};

DrawingState StateNow() {
  DrawingState s;
  s.colour = getcolor();
  linesettingstype line;
  getlinesettings(&line);
  s.thickness = line.thickness;
  viewporttype view;
  getviewsettings(&view);
  setviewport(0, 0, getmaxx(), getmaxy(), 1);
  bar(0, 340, 3, 343);  // shows the fill style
  s.fillPixel = Px(1, 341);
  setviewport(view.left, view.top, view.right, view.bottom, view.clip);
  return s;
}

TEST(BuildMenu, PutBackAsDrawnOnAnyBackground) {
  OpenTestScreen();
  auto drawn = [](unsigned seed, DrawingState& state) {
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    NoisePage(seed);
    setcolor(9);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setfillstyle(SLASH_FILL, 12);
    BuildMenu();
    state = StateNow();
    return std::vector<uint8_t>(&Pc.Pages[0][0][0], &Pc.Pages[0][0][0] + sizeof Pc.Pages[0]);
  };
  auto elsewhere = [] {  // another viewport: the panel is drawn, not put back, next time
    setviewport(0, 0, getmaxx(), getmaxy(), 0);
    BuildMenu();
  };
  DrawingState truthState, keptState, againState;
  elsewhere();
  const std::vector<uint8_t> truth = drawn(7, truthState);  // drawn on the first background
  elsewhere();
  drawn(8, keptState);  // drawn on another, and kept
  const std::vector<uint8_t> again = drawn(7, againState);  // put back on the first
  for (int y = 0; y < ScreenHeight; y++)
    for (int x = 0; x < ScreenWidth; x++)
      ASSERT_EQ(again[size_t(y * ScreenWidth + x)], truth[size_t(y * ScreenWidth + x)]) << x << "," << y;
  for (const DrawingState& s : {keptState, againState}) {
    EXPECT_EQ(s.colour, truthState.colour);
    EXPECT_EQ(s.thickness, truthState.thickness);
    EXPECT_EQ(s.fillPixel, truthState.fillPixel);
  }
}

TEST(DrawBoxedPanel, MarginsAndLeftoverStyle) {
  OpenTestScreen();
  DrawBoxedPanel(100, 100, 200, 150, 14, 2);
  EXPECT_EQ(Px(93, 120), 14);   // x1 - 7
  EXPECT_EQ(Px(207, 120), 14);  // x2 + 7
  EXPECT_EQ(Px(150, 93), 14);   // y1 - 7
  EXPECT_EQ(Px(150, 151), 14);  // y2 + 1
  EXPECT_EQ(ColoursIn(94, 94, 206, 150), Bit(2));
  linesettingstype s;
  getlinesettings(&s);
  EXPECT_EQ(s.thickness, THICK_WIDTH);
  EXPECT_EQ(getcolor(), 14);
}

struct NoMouseHost : Host {
  bool OpenScreen() override { return true; }
  void CloseScreen() override {}
  bool MousePresent() override { return false; }
  void Poll() override {}
  void WaitForKey() override {}
  void PointerMoved() override {}
  void Tone(int, int) override {}
  void Delay(int) override {}
};

TEST(DrawMenu, StopsWhenTheMouseDriverNoLongerAnswers) {
  OpenTestScreen();
  NoMouseHost host;
  TheHost = &host;
  int status = -1;
  try {
    BuildMenu();
  } catch (const ProgramHalt& halt) {
    status = halt.status;
  }
  TheHost = nullptr;
  EXPECT_EQ(status, 1);
}

}  // namespace
