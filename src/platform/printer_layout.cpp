#include "platform/printer_layout.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/code_page_437.h"

PaperSize SystemPaperSize() {
  std::ifstream file("/etc/papersize");
  std::string word;
  while (file >> word) {
    if (word[0] == '#') {
      std::getline(file, word);
      continue;
    }
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    return word == "letter" ? PaperSize::Letter : PaperSize::A4;
  }
  return PaperSize::A4;
}

// Page geometry in PDF points (1/72 inch).
namespace {
constexpr double ColumnWidth = 72.0 / 12;  // 12 characters per inch
constexpr double LinePitch = 72.0 / 6;     // 6 lines per inch
constexpr double TopMargin = 36, BottomMargin = 36, MinSideMargin = 18;
// Glyphs are stretched a little beyond the line pitch so that bars and shades of one line
// meet those of the next without a gap.
constexpr double VerticalOverlap = 0.04;
// Superscript and subscript characters: smaller, in the same column width.
constexpr double ScriptScaleX = 0.75, ScriptScaleY = 0.62;

constexpr uint8_t Esc = 27, Cr = 13, Lf = 10, Ff = 12;
}  // namespace

const PrinterFontMetrics DejaVuSansMonoMetrics = {2048, 1233, 1921, -512, 1493};

double PaperWidth(PaperSize paper) { return paper == PaperSize::Letter ? 612 : 595.276; }
double PaperHeight(PaperSize paper) { return paper == PaperSize::Letter ? 792 : 841.89; }

int PrintedLinesPerPage(PaperSize paper) {
  return int((PaperHeight(paper) - TopMargin - BottomMargin) / LinePitch);
}

std::vector<PrintedChar> LayOutPrinterBytes(const std::string& bytes, int linesPerPage) {
  std::vector<PrintedChar> printed;
  int page = 0, line = 0, column = 0;
  uint8_t script = 0;
  auto nextLine = [&] {
    column = 0;
    if (++line >= linesPerPage) {
      line = 0;
      ++page;
    }
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    uint8_t byte = uint8_t(bytes[i]);
    if (byte == Esc) {
      if (i + 1 >= bytes.size()) break;
      uint8_t command = uint8_t(bytes[++i]);
      if (command == 'S') {  // ESC S n: superscript for n = 0, subscript for n = 1
        if (i + 1 >= bytes.size()) break;
        uint8_t n = uint8_t(bytes[++i]);
        script = (n == 0 || n == '0') ? 1 : 2;
      } else if (command == 'T' || command == '@') {
        script = 0;
      }
      continue;  // other sequences of one command byte are skipped
    }
    if (byte == Cr) {
      column = 0;
    } else if (byte == Lf) {
      nextLine();
    } else if (byte == Ff) {
      column = 0;
      line = 0;
      ++page;
    } else if (byte >= 0x20) {
      printed.push_back({page, line, column, byte, script});
      ++column;
    }
  }
  return printed;
}

namespace {
// Where the text goes on the page, in points.
struct PageGeometry {
  double scale;           // 1, or less when the text is wider than the page allows
  double left;            // x of column 0
  double emX, emY;        // the font's em in points across and down
  double baselineOffset;  // from the top of a line to its baseline
};

PageGeometry FitText(PaperSize paper, int columns, const PrinterFontMetrics& font) {
  PageGeometry page;
  double width = columns * ColumnWidth;
  double room = PaperWidth(paper) - 2 * MinSideMargin;
  page.scale = width > room ? room / width : 1.0;
  page.left = (PaperWidth(paper) - width * page.scale) / 2;
  page.emX = ColumnWidth * page.scale * font.unitsPerEm / font.advance;
  double cellHeight = LinePitch * page.scale * (1 + VerticalOverlap);
  page.emY = cellHeight * font.unitsPerEm / (font.cellTop - font.cellBottom);
  page.baselineOffset =
      font.cellTop * page.emY / font.unitsPerEm - LinePitch * page.scale * VerticalOverlap / 2;
  return page;
}
}  // namespace

PrintoutLayout LayOutPrintout(const std::string& bytes, PaperSize paper, const PrinterFontMetrics& font) {
  std::vector<PrintedChar> printed = LayOutPrinterBytes(bytes, PrintedLinesPerPage(paper));
  PrintoutLayout layout{paper, PaperWidth(paper), PaperHeight(paper), 1, {}};
  int columns = 1;
  for (const PrintedChar& ch : printed) {
    layout.pages = std::max(layout.pages, ch.page + 1);
    columns = std::max(columns, ch.column + 1);
  }
  PageGeometry page = FitText(paper, columns, font);
  double columnWidth = ColumnWidth * page.scale, linePitch = LinePitch * page.scale;
  // A raised character keeps its top at the capitals' height; a lowered one sits on the line.
  double raise = font.capHeight * page.emY / font.unitsPerEm * (1 - ScriptScaleY);
  std::vector<PlacedGlyph> small;
  for (int number = 0; number < layout.pages; ++number) {
    for (const PrintedChar& ch : printed) {
      if (ch.page != number) continue;
      char32_t code = Cp437ToUnicode(ch.byte);
      if (code == ' ' || code == 0xA0) continue;
      double x = page.left + ch.column * columnWidth;
      double baseline = TopMargin + ch.line * linePitch + page.baselineOffset;
      if (ch.script == 0) {
        layout.glyphs.push_back({number, code, false, x, baseline, page.emX, page.emY});
      } else {
        x += columnWidth * (1 - ScriptScaleX) / 2;
        small.push_back({number, code, true, x, ch.script == 1 ? baseline - raise : baseline,
                         page.emX * ScriptScaleX, page.emY * ScriptScaleY});
      }
    }
    layout.glyphs.insert(layout.glyphs.end(), small.begin(), small.end());
    small.clear();
  }
  return layout;
}
