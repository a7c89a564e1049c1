#include "platform/graphics_library.h"
// PENDING: to be written.
int registerbgidriver(int driver) { return driver; }
int registerbgifont(int font) { return font; }
void initgraph(int*, int*, const char*) {}
int graphresult() { return 0; }
void closegraph() {}
void cleardevice() {}
void setcolor(int) {}
int getcolor() { return 0; }
void setbkcolor(int) {}
void setpalette(int, int) {}
void setfillstyle(int, int) {}
void setlinestyle(int, unsigned, int) {}
void getlinesettings(linesettingstype* s) { *s = {0, 0, 1}; }
void bar(int, int, int, int) {}
void rectangle(int, int, int, int) {}
void line(int, int, int, int) {}
void floodfill(int, int, int) {}
int getpixel(int, int) { return 0; }
void putpixel(int, int, int) {}
void setviewport(int, int, int, int, int) {}
void clearviewport() {}
void settextstyle(int, int, int) {}
void outtextxy(int, int, const std::string&) {}
void outtext(const std::string&) {}
int textwidth(const std::string& t) { return 8 * int(t.size()); }
int textheight(const std::string&) { return 8; }
void moveto(int, int) {}
void moverel(int, int) {}
int getx() { return 0; }
int gety() { return 0; }
int getmaxx() { return 639; }
int getmaxy() { return 349; }
