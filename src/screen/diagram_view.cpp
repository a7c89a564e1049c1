#include "screen/diagram_view.h"

#include <cstring>

#include "devices/mouse_keyboard.h"
#include "platform/graphics_library.h"
#include "platform/pc.h"
#include "puzzle/puzzle_grid.h"
#include "puzzle/symmetry.h"
#include "screen/screen_layout.h"

namespace {

constexpr int SquareWidth = 19;
constexpr int SquareHeight = 16;
constexpr int GridColour = 14;
constexpr int OpenColour = 7;
constexpr int InkColour = 11;
constexpr int MarkerColour = 12;
// Symmetry help and the clue-number check draw in colours of their own.
constexpr int ImpliedGround = 10;  // light green
constexpr int ImpliedHatch = 3;    // cyan
constexpr int FlagColour = 15;     // bright red on the working screen

// Squares showing the implied-black pattern, and squares showing a flag of the check (with
// whether any was drawn since the flags were last cleared).
bool ImpliedShown[MaxAcross + 1][MaxDown + 1];
bool FlagShown[MaxAcross + 1][MaxDown + 1];
bool AnyFlagShown = false;

// The letter cell of a square: blanked with a light gray block, then the letter on it.
void BlankLetterCell(int x, int y) {
  setcolor(OpenColour);
  outtextxy(x + 4, y + 6, "\xDB");
}

// The implied-black pattern's colour at interior pixel (i, j), counted from the interior's
// top left corner: thin back-slashes on light green, unlike the slashes of a real fill.
int ImpliedColourAt(int i, int j) { return (i - j + 15) % 4 == 0 ? ImpliedHatch : ImpliedGround; }

// The pattern over the whole interior; nothing else of the square shows but its marker.
void PaintImpliedPattern(int x, int y) {
  for (int j = 0; j < 15; j++)
    for (int i = 0; i < 18; i++) putpixel(x - 1 + i, y - 1 + j, ImpliedColourAt(i, j));
}

void PaintNumber(int x, int y, uint8_t number, int colour) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 2);
  setcolor(colour);
  outtextxy(x, y - 2, IntToStr(number));
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
}

// Squares painted on a clean box (its lines whole, no line colour inside) come out the same
// for the same square wherever they are painted: the fill covers exactly the inside, and
// everything else is drawn at fixed places in it. Their pictures are kept and put back in
// place of painting them again. A number whose ink would reach over the lines, text in
// another style than the bitmap font at size 1, and a box the clip cuts are painted.
constexpr int SquarePictureSlots = 1024;
constexpr int AreaWatch = 0;  // the PC's watch on the diagram area
constexpr int InsideWidth = SquareWidth - 1, InsideHeight = SquareHeight - 1;
// The keys apart from the pictures: a square whose key is looked at reads no picture.
uint64_t SquarePictureKeys[SquarePictureSlots];  // 0: nothing kept
uint8_t SquarePictureImages[SquarePictureSlots][4 + InsideWidth * InsideHeight];

// What the pictures of a run of squares depend on besides the squares themselves: the text
// style, the viewport and its clip. Worked out once for a whole diagram; a square painted in
// full may change them (a number's style), and the next one works them out again.
struct SquareContextRecord {
  bool textKept;  // the bitmap font at size 1, across: text as kept pictures have it
  viewporttype view;
  int clipLeft, clipTop, clipRight, clipBottom;  // in screen coordinates
  const bool (*implied)[MaxDown + 1];  // the implied squares of the whole grid, when known
  bool clean;  // every box of the area known clean (AreaKnownClean)
};

bool AreaKnownClean();

void CurrentSquareContext(SquareContextRecord& c) {
  textsettingstype text;
  gettextsettings(&text);
  c.textKept = text.font == DEFAULT_FONT && text.charsize == 1 && text.direction == HORIZ_DIR;
  getviewsettings(&c.view);
  c.clipLeft = c.view.clip ? c.view.left : 0;
  c.clipTop = c.view.clip ? c.view.top : 0;
  c.clipRight = c.view.clip ? c.view.right : getmaxx();
  c.clipBottom = c.view.clip ? c.view.bottom : getmaxy();
  c.implied = nullptr;
  c.clean = AreaKnownClean();
}

// Whether a number's ink stays inside its square's lines, as last worked out for each square
// (the ink depends on the number and the square's place on the screen only).
struct NumberInkRecord {
  uint8_t number;
  bool inside;
  int left, top;  // the square's top left corner on the screen
};
NumberInkRecord NumberInk[MaxAcross + 1][MaxDown + 1];

bool NumberInkInside(int column, int row, uint16_t x, uint16_t y, uint8_t number, const SquareContextRecord& c) {
  NumberInkRecord& known = NumberInk[column][row];
  const int left = c.view.left + x, top = c.view.top + y;
  if (known.number == number && known.left == left && known.top == top) return known.inside;
  int x1, y1, x2, y2;
  const bool inside = !textinkbox(SMALL_FONT, 2, x, y - 2, IntToStr(number), &x1, &y1, &x2, &y2) ||
                      (x1 >= x - 1 && y1 >= y - 1 && x2 <= x + InsideWidth - 2 && y2 <= y + InsideHeight - 2);
  known = {number, inside, left, top};
  return inside;
}

// What a kept square's picture depends on, 0 when the square must be painted.
uint64_t SquarePictureKey(int column, int row, uint16_t x, uint16_t y, uint8_t letter, uint8_t number,
                          int numberColour, int inkColour, bool implied, bool marked, bool knownClosed,
                          const SquareContextRecord& c) {
  if (!c.textKept) return 0;
  const int left = c.view.left + x - 2, top = c.view.top + y - 2;
  const int right = left + SquareWidth, bottom = top + SquareHeight;
  if (left < c.clipLeft || top < c.clipTop || right > c.clipRight || bottom > c.clipBottom) return 0;
  // A filled square shows no number; a number must ink inside the square's lines.
  if (letter == FillCode) number = 0;
  if (number != 0 && !NumberInkInside(column, row, x, y, number, c)) return 0;
  if (!knownClosed && !closedbox(x - 2, y - 2, x + SquareWidth - 2, y + SquareHeight - 2, GridColour)) return 0;
  // A fill's pattern is aligned to the screen: its place modulo 8 counts.
  const uint64_t phase = letter == FillCode ? uint64_t((left + 1) & 7) << 3 | uint64_t((top + 1) & 7) : 0;
  return uint64_t(1) << 63 | uint64_t(number) << 32 | uint64_t(number != 0 ? numberColour & 15 : 0) << 24 |
         uint64_t(letter) << 16 | uint64_t(inkColour & 15) << 8 | uint64_t(implied) << 7 | uint64_t(marked) << 6 |
         phase;
}

size_t SquarePictureSlot(uint64_t key) {
  return size_t((key * 0x9E3779B97F4A7C15u) >> 54);  // the top 10 bits of a multiplicative hash
}

void PutMarker(int column, int row, int colour);
const bool (*CurrentImpliedSquares())[MaxDown + 1];

// The diagram area while every square of the grid is known to be a clean box, and which of
// them are known to show which kept picture (by a generation of the knowledge): kept while
// nothing but the squares' own painting has drawn on the area, by the PC's count of drawings
// that may have reached it.
struct CleanAreaRecord {
  bool valid;
  uint64_t writes;
  viewporttype view;
  uint8_t across, down;
  uint32_t generation;
};
CleanAreaRecord CleanArea{};
uint64_t SquareShownKey[MaxAcross + 1][MaxDown + 1];
uint32_t SquareShownGeneration[MaxAcross + 1][MaxDown + 1];

bool SameView(const viewporttype& a, const viewporttype& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool AreaKnownClean() {
  CleanAreaRecord& a = CleanArea;
  if (!a.valid) return false;
  viewporttype view;
  getviewsettings(&view);
  if (a.writes == Pc.Watches[AreaWatch].writes && a.across == PuzzleGrid.Across && a.down == PuzzleGrid.Down && SameView(a.view, view))
    return true;
  a.valid = false;
  a.generation++;
  return false;
}

// The diagram area in screen coordinates, the grid's lines and everything between, watched.
void WatchDiagramArea(const viewporttype& view) {
  Pc.Watches[AreaWatch] = {view.left, view.top, view.left + MaxAcross * SquareWidth + 1,
                           view.top + MaxDown * SquareHeight + 1, Pc.Watches[AreaWatch].writes};
}

// The watch covers the diagram area of this viewport.
bool WatchingDiagramArea(const viewporttype& view) {
  const EmulatedPc::PageWatch& w = Pc.Watches[AreaWatch];
  return w.x1 == view.left && w.y1 == view.top && w.x2 == view.left + MaxAcross * SquareWidth + 1 &&
         w.y2 == view.top + MaxDown * SquareHeight + 1;
}

// The diagram area blank (in a colour not the lines'), with no drawing since.
struct BlankAreaRecord {
  bool valid;
  uint64_t writes;
  viewporttype view;
};
BlankAreaRecord BlankArea{};

// The area's squares are all clean boxes now: the drawing so far is the squares' own.
void KnowAreaClean() {
  CleanAreaRecord& a = CleanArea;
  getviewsettings(&a.view);
  WatchDiagramArea(a.view);
  a.valid = true;
  a.writes = Pc.Watches[AreaWatch].writes;
  a.across = PuzzleGrid.Across;
  a.down = PuzzleGrid.Down;
}

// The whole square; its number in numberColour, its letter or fill in inkColour. Returns
// whether the painting stayed inside the square's lines (it did not when the box was not
// clean, or with a number reaching over them). A context from the caller is the current one;
// it is left unset (set false) when the square was painted in full.
bool PaintSquareIn(int column, int row, int numberColour, int inkColour = InkColour,
                   SquareContextRecord* context = nullptr, bool* contextKept = nullptr) {
  SquareContextRecord own;
  if (!context) {
    CurrentSquareContext(own);
    context = &own;
  }
  uint16_t x, y;
  SquareOrigin(column, row, x, y);
  const uint8_t letter = PuzzleGrid.Letters[column][row];
  const uint8_t number = PuzzleGrid.Numbers[column][row];
  const bool implied = context->implied ? context->implied[column][row]
                                        : SymmetryMode != NoSymmetry && ImpliedBlack(PuzzleGrid, SymmetryMode, column, row);
  // What is known of the area stays so while squares are put back (or painted on clean
  // boxes, which then stay clean): the context tells it for the whole run.
  const bool clean = context->clean;
  const uint64_t key = SquarePictureKey(column, row, x, y, letter, number, numberColour, inkColour, implied,
                                        PuzzleGrid.Marks[column][row] != 0, clean, *context);
  // Known to show this very picture already: painting it gives the same pixels.
  const bool shown = clean && key != 0 && SquareShownKey[column][row] == key &&
                     SquareShownGeneration[column][row] == CleanArea.generation;
  const size_t slot = SquarePictureSlot(key);
  const bool again = shown || (key != 0 && SquarePictureKeys[slot] == key);
  if (contextKept) *contextKept = again;
  // The drawing state is left as painting leaves it, whether painted or put back.
  setfillstyle(SOLID_FILL, OpenColour);
  if (!again) floodfill(x, y, GridColour);
  if (letter == FillCode) {
    setcolor(inkColour);
    setfillstyle(SLASH_FILL, inkColour);
    if (!again) floodfill(x, y, GridColour);
  } else {
    if (!again) {
      if (number != 0) PaintNumber(x, y, number, numberColour);
      // The block comes after the number, so a number reaching into the letter cell is cut.
      BlankLetterCell(x, y);
    } else {
      setcolor(OpenColour);
    }
    setcolor(inkColour);
    if (!again) outtextxy(x + 4, y + 6, std::string(1, char(letter)));
  }
  ImpliedShown[column][row] = implied;
  FlagShown[column][row] = false;
  if (shown) {
    Pc.PictureVersion++;  // painted again, the same pixels
    return true;
  }
  if (again) {
    putimage(x - 1, y - 1, SquarePictureImages[slot], COPY_PUT);
  } else {
    if (implied) PaintImpliedPattern(x, y);
    if (PuzzleGrid.Marks[column][row] != 0) PutMarker(column, row, MarkerColour);
    if (key == 0) {
      SquareShownKey[column][row] = 0;
      return false;
    }
    getimage(x - 1, y - 1, x + InsideWidth - 2, y + InsideHeight - 2, SquarePictureImages[slot]);
    SquarePictureKeys[slot] = key;
  }
  SquareShownKey[column][row] = key;
  SquareShownGeneration[column][row] = CleanArea.generation;
  // Only this square's inside was drawn on: the area stays as clean as it was.
  if (clean) KnowAreaClean();
  return true;
}


void PutMarker(int column, int row, int colour) {
  uint16_t x, y;
  SquareOrigin(column, row, x, y);
  for (int i = 0; i <= 2; i++)
    for (int j = 0; j <= 2; j++) putpixel(x + 14 + i, y + j, colour);
}

void PaintMarker(int column, int row, int colour) {
  const bool clean = SquareDrawingBegins();
  PutMarker(column, row, colour);
  SquareDrawingEnds(column, row, clean);
}

}  // namespace

void SquareOrigin(int column, int row, uint16_t& x, uint16_t& y) {
  x = uint16_t((column - 1) * SquareWidth + 3);
  y = uint16_t((row - 1) * SquareHeight + 3);
}

void SquareAt(uint16_t x, uint16_t y, int& column, int& row) {
  column = x / SquareWidth + 1;
  row = y / SquareHeight + 1;
}

void DiagramAreaBlanked() {
  getviewsettings(&BlankArea.view);
  WatchDiagramArea(BlankArea.view);
  BlankArea.valid = true;
  BlankArea.writes = Pc.Watches[AreaWatch].writes;
}

void DrawGridLines() {
  // Solid thin lines on a blank area make every square a clean box.
  viewporttype view;
  getviewsettings(&view);
  linesettingstype style;
  getlinesettings(&style);
  const bool blank = BlankArea.valid && BlankArea.writes == Pc.Watches[AreaWatch].writes && SameView(BlankArea.view, view) &&
                     style.linestyle == SOLID_LINE && style.thickness == NORM_WIDTH;
  BlankArea.valid = false;
  const int right = PuzzleGrid.Across * SquareWidth + 1;
  const int bottom = PuzzleGrid.Down * SquareHeight + 1;
  setcolor(GridColour);
  for (int i = 1; i <= PuzzleGrid.Across + 1; i++) {
    const int x = (i - 1) * SquareWidth + 1;
    line(x, 1, x, bottom);
  }
  for (int j = 1; j <= PuzzleGrid.Down + 1; j++) {
    const int y = (j - 1) * SquareHeight + 1;
    line(1, y, right, y);
  }
  if (blank) {
    CleanArea.generation++;
    KnowAreaClean();
  }
}

void RebuildDiagramArea() {
  setbkcolor(1);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  setfillstyle(SOLID_FILL, 1);
  bar(0, 0, 439, 338);
  DrawGridLines();
  // Every square a clean box showing no picture.
  CleanArea.generation++;
  KnowAreaClean();
}

void PaintSquare(int column, int row) { PaintSquareIn(column, row, InkColour); }

bool SquareDrawingBegins() { return AreaKnownClean(); }

void SquareDrawingEnds(int column, int row, bool clean) {
  SquareShownKey[column][row] = 0;  // it shows no kept picture now
  // Text in another style may have reached outside the square.
  textsettingstype text;
  gettextsettings(&text);
  if (clean && text.font == DEFAULT_FONT && text.charsize == 1 && text.direction == HORIZ_DIR) KnowAreaClean();
}

void ForgetSquarePictures() {
  for (uint64_t& key : SquarePictureKeys) key = 0;
}

void DrawDiagram() {
  // When every square was a clean box and stayed inside its lines, the area is clean after.
  const bool known = AreaKnownClean();
  if (!known) CleanArea.generation++;
  const uint32_t generation = CleanArea.generation;
  bool inside = true;
  HideMouse();
  // The grid does not change while it is painted: its implied squares are worked out once.
  const bool (*implied)[MaxDown + 1] = SymmetryMode != NoSymmetry ? CurrentImpliedSquares() : nullptr;
  SquareContextRecord context;
  bool contextKept = false;
  for (int column = 1; column <= PuzzleGrid.Across; column++)
    for (int row = 1; row <= PuzzleGrid.Down; row++) {
      if (!contextKept) {
        CurrentSquareContext(context);
        context.implied = implied;
      }
      inside = PaintSquareIn(column, row, InkColour, InkColour, &context, &contextKept) && inside;
    }
  if (!known && inside && CleanArea.generation == generation) KnowAreaClean();
  ShowStatus("Buttons: left=fill/clear  right=number  middle=mark/unmark  ESC=switch");
  ShowMouse();
}

void DrawMarkMarker(int column, int row) {
  uint16_t x, y;
  SquareOrigin(column, row, x, y);
  // The screen records whether the marker shows: light red there means it is on.
  PaintMarker(column, row, getpixel(x + 14, y) == MarkerColour ? OpenColour : MarkerColour);
}

void ShowMarkMarker(int column, int row) {
  // Without its marker the square is painted anew, so that a filled or implied square gets
  // its pattern back there, not a light gray patch.
  if (PuzzleGrid.Marks[column][row] != 0)
    PaintMarker(column, row, MarkerColour);
  else
    PaintSquare(column, row);
}

void MarkerOnTop(int column, int row) {
  if (PuzzleGrid.Marks[column][row] != 0) PaintMarker(column, row, MarkerColour);
}

std::string IntToStr(long n) { return std::to_string(n); }

namespace {

bool ImpliedPatternShown(int column, int row) {
  if (!ImpliedShown[column][row]) return false;
  uint16_t x, y;
  SquareOrigin(column, row, x, y);
  // Whatever paints into a square touches its number area or its letter cell (or takes its
  // marker away): one pixel of each tells whether the pattern is still whole.
  if (getpixel(x, y) != ImpliedColourAt(1, 1)) return false;
  if (getpixel(x + 4, y + 6) != ImpliedColourAt(5, 7)) return false;
  return PuzzleGrid.Marks[column][row] != 0 || getpixel(x + 14, y) == ImpliedColourAt(15, 1);
}

// Paints the squares of the diagram that stale picks; the pointer is hidden only when
// there is one, so that a pass with nothing to do leaves the picture alone.
template <class Picker>
void RepaintWhere(Picker stale) {
  bool hidden = false;
  for (int column = 1; column <= PuzzleGrid.Across; column++)
    for (int row = 1; row <= PuzzleGrid.Down; row++) {
      if (!stale(column, row)) continue;
      if (!hidden) HideMouse();
      hidden = true;
      PaintSquare(column, row);
    }
  if (hidden) ShowMouse();
}

}  // namespace

namespace {

// Which squares the grid and the mode make implied, worked out again only when the mode or
// what the squares hold has changed: a refresh runs after most drawing, and the grid seldom
// changes. Outside the grid the table holds what ImpliedShown holds there, so that one
// comparison of the two tells whether every square shows as the table says.
struct ImpliedTableRecord {
  bool valid;
  SymmetryKind mode;
  uint8_t across, down;
  uint8_t letters[MaxAcross + 1][MaxDown + 1], numbers[MaxAcross + 1][MaxDown + 1];
  int count;  // implied squares
  bool black[MaxAcross + 1][MaxDown + 1];
};
ImpliedTableRecord ImpliedTable{};

const ImpliedTableRecord& CurrentImpliedTable() {
  ImpliedTableRecord& t = ImpliedTable;
  if (t.valid && t.mode == SymmetryMode && t.across == PuzzleGrid.Across && t.down == PuzzleGrid.Down &&
      std::memcmp(t.letters, PuzzleGrid.Letters, sizeof t.letters) == 0 &&
      std::memcmp(t.numbers, PuzzleGrid.Numbers, sizeof t.numbers) == 0)
    return t;
  t.valid = true;
  t.mode = SymmetryMode;
  t.across = PuzzleGrid.Across;
  t.down = PuzzleGrid.Down;
  std::memcpy(t.letters, PuzzleGrid.Letters, sizeof t.letters);
  std::memcpy(t.numbers, PuzzleGrid.Numbers, sizeof t.numbers);
  std::memcpy(t.black, ImpliedShown, sizeof t.black);
  t.count = ImpliedBlackSquares(PuzzleGrid, SymmetryMode, t.black);
  return t;
}

const bool (*CurrentImpliedSquares())[MaxDown + 1] { return CurrentImpliedTable().black; }

}  // namespace

void RefreshImpliedSquares() {
  const ImpliedTableRecord& table = CurrentImpliedTable();
  // Painting one square changes only that square's record: when none differs from the table,
  // only the implied squares can be stale (their pattern drawn over), and only they are looked at.
  if (std::memcmp(ImpliedShown, table.black, sizeof ImpliedShown) == 0) {
    if (table.count == 0) return;
    RepaintWhere([&](int column, int row) {
      return table.black[column][row] && !ImpliedPatternShown(column, row);
    });
    return;
  }
  RepaintWhere([&](int column, int row) {
    const bool implied = table.black[column][row];
    return implied != ImpliedShown[column][row] || (implied && !ImpliedPatternShown(column, row));
  });
}

void DrawClueFlag(int column, int row, bool number) {
  AnyFlagShown = true;
  uint16_t x, y;
  SquareOrigin(column, row, x, y);
  if (number) {
    PaintSquareIn(column, row, FlagColour);
  } else {
    // The number corner, where a number would go (or, on a filled square, the square's own).
    const bool clean = SquareDrawingBegins();
    setfillstyle(SOLID_FILL, FlagColour);
    bar(x, y, x + 3, y + 3);
    SquareDrawingEnds(column, row, clean);
  }
  FlagShown[column][row] = true;
}

void DrawSolutionFlag(int column, int row, bool square, bool number) {
  AnyFlagShown = true;
  PaintSquareIn(column, row, number ? FlagColour : InkColour, square ? FlagColour : InkColour);
  FlagShown[column][row] = true;
}

void ClearClueFlags() {
  // Painting a square takes its flag away: with no flag drawn since the last clearing, none shows.
  if (!AnyFlagShown) return;
  RepaintWhere([](int column, int row) { return FlagShown[column][row]; });
  // Squares outside the grid keep theirs until the grid grows over them.
  AnyFlagShown = std::memchr(FlagShown, true, sizeof FlagShown) != nullptr;
}

uint64_t DiagramAreaDrawings() {
  viewporttype view;
  getviewsettings(&view);
  if (!WatchingDiagramArea(view)) {
    // A rectangle newly watched has no count of its own yet.
    WatchDiagramArea(view);
    Pc.Watches[AreaWatch].writes++;
  }
  return Pc.Watches[AreaWatch].writes;
}
