#include "screen/menu_panel.h"
// PENDING: to be written.
std::string MenuItems[MenuCapacity + 1];
MenuGeometryRecord MenuGeometry;
void BuildMenu() {}
void DrawMenu(const std::string*, int, int, int, int, int, int, uint16_t&, uint16_t&, uint16_t&) {}
void DrawBoxedPanel(int, int, int, int, int, int) {}
int MenuHitTest(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t) { return 0; }
