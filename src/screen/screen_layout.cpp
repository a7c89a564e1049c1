#include "screen/screen_layout.h"

#include <iterator>
#include <string>
#include <vector>

#include "devices/mouse_keyboard.h"
#include "devices/sound_cues.h"
#include "platform/graphics_library.h"
#include "platform/pc.h"

namespace {

// Upper-cases a..z only; every other code stays as it is.
uint8_t UpCase(uint8_t ch) { return (ch >= 'a' && ch <= 'z') ? uint8_t(ch - 'a' + 'A') : ch; }

bool StandardText();

// One of the two short message lines right of the diagram: a blue bar, then light green text.
void ShowInfoLine(int y1, int y2, const std::string& text) {
  setfillstyle(SOLID_FILL, 1);
  bar(450, y1, 649, y2);  // runs past the right edge; clipping ends it at 639
  setcolor(10);
  outtextxy(450, y1, text);
}

}  // namespace

namespace {

// The status line's last few texts as drawn on the whole screen in the standard text style:
// the bar covers the line's rectangle and the text lies inside it, so the same text gives
// the same pixels and is put back from its picture.
struct StatusPictureRecord {
  bool valid = false;
  std::string text;
  std::vector<uint8_t> image;
};
StatusPictureRecord StatusPictures[4];
unsigned NextStatusPicture = 0;

bool WholeScreenView() {
  viewporttype view;
  getviewsettings(&view);
  return view.left == 0 && view.top == 0 && view.right == getmaxx() && view.bottom == getmaxy();
}

}  // namespace

void ShowStatus(const std::string& text) {
  const bool keepable = StandardText() && WholeScreenView();
  if (keepable)
    for (const StatusPictureRecord& kept : StatusPictures)
      if (kept.valid && kept.text == text) {
        putimage(1, 340, kept.image.data(), COPY_PUT);
        setfillstyle(SOLID_FILL, 1);
        setcolor(11);
        return;
      }
  setfillstyle(SOLID_FILL, 1);
  bar(1, 340, getmaxx(), getmaxy());
  setcolor(11);
  outtextxy(5, 340, text);
  if (!keepable) return;
  StatusPictureRecord& kept = StatusPictures[NextStatusPicture++ % std::size(StatusPictures)];
  kept.text = text;
  kept.image.resize(imagesize(1, 340, getmaxx(), getmaxy()));
  getimage(1, 340, getmaxx(), getmaxy(), kept.image.data());
  kept.valid = true;
}

void ShowInfo1(const std::string& text) { ShowInfoLine(320, 328, text); }

void ShowInfo2(const std::string& text) { ShowInfoLine(329, 339, text); }

void DrawLegendBox(int x1, int y1, int x2, int y2, int border, int fill) {
  linesettingstype saved;
  getlinesettings(&saved);
  setviewport(x1, y1, x2, y2, 1);
  clearviewport();
  setcolor(border);
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  rectangle(0, 0, x2 - x1, y2 - y1);  // the outer half of the thick line is clipped away
  setfillstyle(SOLID_FILL, fill);
  floodfill(4, 4, border);
  setlinestyle(saved.linestyle, saved.upattern, saved.thickness);
}

void ResetViewport(int colour, int background) {
  setcolor(colour);
  setbkcolor(background);
  setviewport(0, 0, getmaxx(), getmaxy(), 1);
}

namespace {

// The legends as DrawLegends drew them last, kept while no drawing has reached them (the PC's
// watch on their rectangle): drawing them again would give the same pixels.
constexpr int LegendsWatch = 1;
constexpr int LegendsX1 = 450, LegendsY1 = 253, LegendsX2 = 631, LegendsY2 = 303;
struct LegendsShownRecord {
  bool valid;
  uint64_t writes;
};
LegendsShownRecord LegendsShown{};

// The legends' two boxes as drawn in the standard text style: each box is cleared first and
// drawn inside its own viewport, so they come out the same whatever was there before, and
// once drawn they are put back from these pictures.
constexpr int KeypadBox[4] = {450, 253, 558, 303}, MenuKeysBox[4] = {573, 253, 631, 303};
constexpr size_t BoxImageSize(const int (&b)[4]) { return 4 + size_t(b[2] - b[0] + 1) * size_t(b[3] - b[1] + 1); }
struct LegendsPictureRecord {
  bool valid;
  uint8_t keypad[BoxImageSize(KeypadBox)], menuKeys[BoxImageSize(MenuKeysBox)];
};
LegendsPictureRecord LegendsPicture{};

void DrawLegendBoxes();

// The text style the legends are drawn in: only then are they the same each time.
bool StandardText() {
  textsettingstype text;
  gettextsettings(&text);
  return text.font == DEFAULT_FONT && text.charsize == 1 && text.direction == HORIZ_DIR;
}

}  // namespace

void DrawLegends() {
  const EmulatedPc::PageWatch& watch = Pc.Watches[LegendsWatch];
  const bool standard = StandardText();
  if (standard && LegendsShown.valid && LegendsShown.writes == watch.writes) {
    // Shown as they are: the drawing state as drawing them leaves it.
    setfillstyle(SOLID_FILL, 5);
    ResetViewport(11, 1);
    return;
  }
  if (standard && LegendsPicture.valid) {
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    putimage(KeypadBox[0], KeypadBox[1], LegendsPicture.keypad, COPY_PUT);
    putimage(MenuKeysBox[0], MenuKeysBox[1], LegendsPicture.menuKeys, COPY_PUT);
    setfillstyle(SOLID_FILL, 5);
    ResetViewport(11, 1);
  } else {
    DrawLegendBoxes();
    if (standard) {
      getimage(KeypadBox[0], KeypadBox[1], KeypadBox[2], KeypadBox[3], LegendsPicture.keypad);
      getimage(MenuKeysBox[0], MenuKeysBox[1], MenuKeysBox[2], MenuKeysBox[3], LegendsPicture.menuKeys);
      LegendsPicture.valid = true;
    }
  }
  LegendsShown.valid = standard;
  Pc.Watches[LegendsWatch] = {LegendsX1, LegendsY1, LegendsX2, LegendsY2, watch.writes};
  LegendsShown.writes = watch.writes;
}

namespace {

void DrawLegendBoxes() {
  // The numeric keypad as it acts over the diagram ...
  DrawLegendBox(450, 253, 558, 303, 10, 6);
  outtextxy(3, 4, "Diagram:");
  outtextxy(3, 15, " Num. \x18 Fill");
  outtextxy(3, 26, "   \x1B     \x1A");
  outtextxy(3, 37, " Menu \x19 Mark");
  ResetViewport(11, 1);
  // ... and on the menu side.
  DrawLegendBox(573, 253, 631, 303, 14, 5);
  outtextxy(3, 4, "Menu:");
  outtextxy(3, 15, "   \x18");
  outtextxy(3, 26, " Enter");
  outtextxy(3, 37, "   \x19");
  ResetViewport(11, 1);
}

}  // namespace

bool AskYesNo(const std::string& prompt) {
  PlayCue(0);
  setcolor(12);
  outtextxy(450, 240, prompt);
  uint8_t answer;
  do {
    answer = UpCase(ReadChar());
  } while (answer != 'Y' && answer != 'N');
  return answer == 'Y';
}

void ClearPromptLine() {
  setfillstyle(SOLID_FILL, 1);
  bar(450, 240, getmaxx(), 250);
}

void ClearPromptArea() {
  setfillstyle(SOLID_FILL, 1);
  bar(450, 240, getmaxx(), 319);
}

void ReportAndWait(const std::string& message, bool refused) {
  if (refused) PlayCue(1);
  setcolor(15);
  outtextxy(450, 270, message);
  outtextxy(450, 285, "  Press any key ..");
  ReadChar();
  ClearPromptArea();
}
