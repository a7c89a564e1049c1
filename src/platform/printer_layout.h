// The printout's page layout, pure: where the characters that an Epson-compatible printer at
// 12 characters per inch and 6 lines per inch receives (code page 437, ESC "S0" superscript,
// ESC "T" cancel, CR overprint) land on the paper, as glyphs placed in points. Drawing them
// is the host's: cairo into a PDF natively, the browser's page on the web.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class PaperSize { A4, Letter };

// The system's default paper: Letter when /etc/papersize says so, else A4.
PaperSize SystemPaperSize();

double PaperWidth(PaperSize paper);   // points (1/72 inch)
double PaperHeight(PaperSize paper);

// One character the print head puts on paper, at its column (1/12 inch) and line (1/6 inch)
// of a page, both from 0.
struct PrintedChar {
  int page, line, column;
  uint8_t byte;    // code page 437
  uint8_t script;  // 0 normal; smaller and 1 raised (superscript) or 2 lowered (subscript)
};

// Lines that fit a page of this paper below the top margin and above the bottom margin.
int PrintedLinesPerPage(PaperSize paper);

// The characters the bytes print, in the order printed. LF starts the next line, CR returns
// to its start, FF starts a new page; a page also ends when its lines are used up.
std::vector<PrintedChar> LayOutPrinterBytes(const std::string& bytes, int linesPerPage);

// What the layout needs of the printer's font (DejaVu Sans Mono), in font units: the
// advance of a character, the top and the bottom of the full-height bar U+2502 (which spans
// the font's whole character cell), the height of a capital H.
struct PrinterFontMetrics {
  double unitsPerEm, advance, cellTop, cellBottom, capHeight;
};

// DejaVu Sans Mono's own figures (Debian's fonts-dejavu-core), for hosts without FreeType.
extern const PrinterFontMetrics DejaVuSansMonoMetrics;

// One glyph on a page: the character, the point of its baseline's left end, and the font's
// em across and down (the glyphs are stretched a little beyond the line pitch, so that bars
// and shades of one line meet those of the next).
struct PlacedGlyph {
  int page;
  char32_t code;
  bool small;  // a raised or lowered character, drawn after the normal ones
  double x, y;
  double emX, emY;
};

struct PrintoutLayout {
  PaperSize paper;
  double width, height;  // the paper, points
  int pages;
  std::vector<PlacedGlyph> glyphs;  // per page: the normal glyphs, then the small ones
};

// The pages of a print job: the text centred across the page at its top, shrunk only when it
// is wider than the page allows. Blanks are left out.
PrintoutLayout LayOutPrintout(const std::string& bytes, PaperSize paper, const PrinterFontMetrics& font);
