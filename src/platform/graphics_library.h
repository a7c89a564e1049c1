// The graphics library of the emulated PC: one 640 x 350 screen of 16 colours with two
// pages, drawing on page 0, with the library's operation names. Texts are code page 437.
#pragma once
#include <string>

// Drivers and modes.
constexpr int CGA = 1;
constexpr int EGA = 3;
constexpr int HERCMONO = 7;
constexpr int EGAHI = 1;  // 640 x 350, 16 colours, two pages

// graphresult codes.
constexpr int grOk = 0;
constexpr int grNotDetected = -2;

// Fonts.
constexpr int DEFAULT_FONT = 0;
constexpr int TRIPLEX_FONT = 1;
constexpr int SMALL_FONT = 2;
constexpr int SANS_SERIF_FONT = 3;
constexpr int GOTHIC_FONT = 4;
constexpr int HORIZ_DIR = 0;

// Fill patterns.
constexpr int EMPTY_FILL = 0;
constexpr int SOLID_FILL = 1;
constexpr int SLASH_FILL = 4;

// Line styles and widths.
constexpr int SOLID_LINE = 0;
constexpr int NORM_WIDTH = 1;
constexpr int THICK_WIDTH = 3;

struct linesettingstype {
  int linestyle;
  unsigned upattern;
  int thickness;
};

// Registration of the linked drivers and fonts: everything is linked in, so these
// always succeed and give the number registered (never negative).
int registerbgidriver(int driver);
int registerbgifont(int font);

void initgraph(int* driver, int* mode, const char* path);
int graphresult();
void closegraph();

void cleardevice();
void setcolor(int colour);
int getcolor();
void setbkcolor(int colour);
void setpalette(int entry, int value);
void setfillstyle(int pattern, int colour);
void setlinestyle(int style, unsigned pattern, int thickness);
void getlinesettings(linesettingstype* settings);

void bar(int x1, int y1, int x2, int y2);
void rectangle(int x1, int y1, int x2, int y2);
void line(int x1, int y1, int x2, int y2);
void floodfill(int x, int y, int border);
int getpixel(int x, int y);
// A rectangle's pixels kept and put back: imagesize(x1, y1, x2, y2) bytes, its width and
// height then its rows. The rectangle must lie inside the clip; putimage puts the pixels
// as they were (the copying operation, COPY_PUT).
constexpr int COPY_PUT = 0;
unsigned imagesize(int x1, int y1, int x2, int y2);
void getimage(int x1, int y1, int x2, int y2, void* bitmap);
void putimage(int x, int y, const void* bitmap, int op);
// Whether the rectangle's edge (its corners aside) is all of the border colour and its
// inside holds none of it: a flood fill from inside then covers exactly the inside.
bool closedbox(int x1, int y1, int x2, int y2, int border);
void putpixel(int x, int y, int colour);

void setviewport(int x1, int y1, int x2, int y2, int clip);
struct viewporttype {
  int left, top, right, bottom;  // screen coordinates
  int clip;
};
void getviewsettings(viewporttype* view);
void clearviewport();

void settextstyle(int font, int direction, int size);
struct textsettingstype {
  int font, direction, charsize;
};
void gettextsettings(textsettingstype* text);
// The box (viewport coordinates, before the clip) of the pixels outtextxy(x, y, text) would
// set in that font and size; false when it sets none. The text style is left as it is.
bool textinkbox(int font, int size, int x, int y, const std::string& text, int* x1, int* y1, int* x2, int* y2);
void outtextxy(int x, int y, const std::string& text);
void outtext(const std::string& text);
int textwidth(const std::string& text);
int textheight(const std::string& text);

void moveto(int x, int y);
void moverel(int dx, int dy);
int getx();
int gety();
int getmaxx();
int getmaxy();
