#include "screen/menu_panel.h"

#include <cstdio>
#include <vector>

#include "devices/mouse_keyboard.h"
#include "platform/graphics_library.h"
#include "platform/pc.h"

std::string MenuItems[MenuCapacity + 1];
MenuGeometryRecord MenuGeometry;

namespace {

constexpr size_t MenuItemLength = 80;

const char* const MenuTexts[14] = {
    "A.Retrieve file",    "B.Change dimensions",  "C.Clear diagram",    "D.Clear letters",
    "E.Clear fills",      "F.Clear marks",        "G.Redraw diagram",   "H.Restart program",
    "I.Save to file",     "J.Move all data:\x18\x19\x1A\x1B", "K.Move marked data",
    "L.Clear numbers",    "M.Print puzzle",       "N.Exit program"};

// The panel as last drawn: its outline and fill cover a rectangle whole and the texts lie
// inside, so for the same items, place, colours and viewport the same pixels come out, put
// back from this picture. A panel the clip cuts is always drawn.
struct MenuPictureRecord {
  bool valid;
  std::vector<std::string> items;
  int left, top, textColour, fillColour, outlineColour;
  viewporttype view;
  std::vector<uint8_t> image;
};
MenuPictureRecord MenuPicture{};

bool SameView(const viewporttype& a, const viewporttype& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom && a.clip == b.clip;
}

bool MenuPictureFits(const MenuPictureRecord& m, const std::string* items, int count, int left, int top,
                     int textColour, int fillColour, int outlineColour, const viewporttype& view) {
  if (!m.valid || m.left != left || m.top != top || m.textColour != textColour || m.fillColour != fillColour ||
      m.outlineColour != outlineColour || !SameView(m.view, view) || m.items.size() != size_t(count))
    return false;
  for (int i = 1; i <= count; i++)
    if (m.items[size_t(i - 1)] != items[i]) return false;
  return true;
}

// The panel's rectangle, outline and all, inside the viewport (and so on the screen).
bool PanelInside(int x1, int y1, int x2, int y2, const viewporttype& view) {
  return x1 >= 0 && y1 >= 0 && x2 <= view.right - view.left && y2 <= view.bottom - view.top;
}

}  // namespace

void BuildMenu() {
  for (int k = 1; k <= 14; k++) MenuItems[k] = std::string(MenuTexts[k - 1]).substr(0, MenuItemLength);
  MenuGeometry.count = 14;
  MenuGeometry.left = 450;
  MenuGeometry.top = 10;
  MenuGeometry.textColour = 0;
  MenuGeometry.fillColour = 3;
  MenuGeometry.outlineColour = 5;
  DrawMenu(MenuItems, MenuGeometry.count, MenuGeometry.left, MenuGeometry.top,
           MenuGeometry.textColour, MenuGeometry.fillColour, MenuGeometry.outlineColour,
           MenuGeometry.right, MenuGeometry.bottom, MenuGeometry.rowHeight);
}

void DrawMenu(const std::string* items, int count, int left, int top, int textColour,
              int fillColour, int outlineColour, uint16_t& right, uint16_t& bottom,
              uint16_t& rowHeight) {
  size_t longest = items[1].size();
  for (int i = 2; i <= count; i++)
    if (items[i].size() > longest) longest = items[i].size();
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  rowHeight = uint16_t(textheight("I") + 8);
  right = uint16_t(left + int(longest) * textwidth("W"));
  bottom = uint16_t(top + count * rowHeight);
  viewporttype view;
  getviewsettings(&view);
  const int x1 = left - 8, y1 = top - 8, x2 = right + 8, y2 = bottom + 2;
  MenuPictureRecord& m = MenuPicture;
  if (MenuPictureFits(m, items, count, left, top, textColour, fillColour, outlineColour, view)) {
    putimage(x1, y1, m.image.data(), COPY_PUT);
    // The drawing state as drawing the panel leaves it.
    setcolor(outlineColour);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    setfillstyle(SOLID_FILL, fillColour);
    setcolor(textColour);
  } else {
    DrawBoxedPanel(left, top, right, bottom, outlineColour, fillColour);
    setcolor(textColour);
    for (int i = 1; i <= count; i++) outtextxy(left, top + (i - 1) * rowHeight, items[i]);
    m.valid = PanelInside(x1, y1, x2, y2, view);
    if (m.valid) {
      m.items.assign(items + 1, items + count + 1);
      m.left = left, m.top = top;
      m.textColour = textColour, m.fillColour = fillColour, m.outlineColour = outlineColour;
      m.view = view;
      m.image.resize(imagesize(x1, y1, x2, y2));
      getimage(x1, y1, x2, y2, m.image.data());
    }
  }
  if (!MouseReset()) {
    std::fputs("plorin: the mouse driver no longer answers its reset; stopping.\n", stderr);
    Halt(1);
  }
  SetMousePosition(uint16_t(left + 5), uint16_t(top + 5));
  ShowMouse();
}

void DrawBoxedPanel(int x1, int y1, int x2, int y2, int outlineColour, int fillColour) {
  setcolor(outlineColour);
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  rectangle(x1 - 7, y1 - 7, x2 + 7, y2 + 1);
  setfillstyle(SOLID_FILL, fillColour);
  bar(x1 - 6, y1 - 6, x2 + 6, y2);
}

int MenuHitTest(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                uint16_t rowHeight, uint16_t x, uint16_t y, uint16_t buttons) {
  const uint16_t half = rowHeight / 2;
  // The hit band starts half a row above the first text and ends half a row above bottom.
  const uint16_t bandTop = uint16_t(top - half);
  const uint16_t bandBottom = uint16_t(bottom - half);
  const bool inside = x > left && x < right && y > bandTop && y < bandBottom;
  SetPointerShape(inside ? UpHandPointer : ArrowPointer);
  if (!inside || buttons == 0) return 0;
  return (y - bandTop) / rowHeight + 1;
}
