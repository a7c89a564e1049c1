// The printout on paper: interprets the bytes an Epson-compatible printer at 12 characters
// per inch and 6 lines per inch receives (code page 437, ESC "S0" superscript, ESC "T"
// cancel, CR overprint) and renders the pages as a PDF with cairo.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class PaperSize { A4, Letter };

// The system's default paper: Letter when /etc/papersize says so, else A4.
PaperSize SystemPaperSize();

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

struct RenderedPdf {
  bool ok;
  std::string pdf;    // the document, when ok
  std::string error;  // why not, when not ok
};

// Renders a print job as a PDF document in DejaVu Sans Mono, the text centred across the
// page at its top. Fails when the font file cannot be found or loaded.
RenderedPdf RenderPrintoutPdf(const std::string& bytes, PaperSize paper);
