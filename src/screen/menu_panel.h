// The menu panel: item texts, geometry, drawing and the hit test.
#pragma once
#include <cstdint>
#include <string>

constexpr int MenuCapacity = 20;

struct MenuGeometryRecord {
  uint8_t count;
  uint16_t left, top, right, bottom;
  uint16_t textColour, fillColour, outlineColour;
  uint16_t rowHeight;
};

extern std::string MenuItems[MenuCapacity + 1];  // items 1..count
extern MenuGeometryRecord MenuGeometry;

void BuildMenu();
// Draws items[1..count] in a boxed panel; gives right, bottom and the row height.
void DrawMenu(const std::string* items, int count, int left, int top, int textColour,
              int fillColour, int outlineColour, uint16_t& right, uint16_t& bottom,
              uint16_t& rowHeight);
void DrawBoxedPanel(int x1, int y1, int x2, int y2, int outlineColour, int fillColour);
int MenuHitTest(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                uint16_t rowHeight, uint16_t x, uint16_t y, uint16_t buttons);
