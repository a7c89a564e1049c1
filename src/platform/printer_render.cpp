#include "platform/printer_render.h"

#include "platform/code_page_437.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>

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

static double PageWidth(PaperSize paper) { return paper == PaperSize::Letter ? 612 : 595.276; }
static double PageHeight(PaperSize paper) { return paper == PaperSize::Letter ? 792 : 841.89; }

int PrintedLinesPerPage(PaperSize paper) {
  return int((PageHeight(paper) - TopMargin - BottomMargin) / LinePitch);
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

// The printer's font, loaded once from its file and kept for the rest of the run.
namespace {
struct PrinterFont {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  cairo_font_face_t* cairoFace = nullptr;
  // In font units: the advance of a character, the top and the bottom of the full-height
  // bar (which spans the font's whole character cell), the height of a capital.
  double unitsPerEm, advance, cellTop, cellBottom, capHeight;
};
PrinterFont Font;
const char* const FontFamily = "DejaVu Sans Mono";
const char* const FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
}  // namespace

static bool IsPrinterFontFace(FT_Face face) {
  return face->family_name && face->style_name && std::strcmp(face->family_name, FontFamily) == 0 &&
         std::strcmp(face->style_name, "Book") == 0;
}

// The file of the font through fontconfig, which knows where the system keeps it.
static std::string FontconfigFile() {
  std::string file;
  if (!FcInit()) return file;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FontFamily));
  FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>("Book"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

// Opens the font file and checks that it really is the font (fontconfig offers a stand-in
// for a missing font).
static bool OpenFontFile(const std::string& file) {
  if (file.empty()) return false;
  FT_Face face;
  if (FT_New_Face(Font.library, file.c_str(), 0, &face) != 0) return false;
  if (!IsPrinterFontFace(face)) {
    FT_Done_Face(face);
    return false;
  }
  Font.face = face;
  return true;
}

static bool LoadMetrics() {
  FT_Face face = Font.face;
  Font.unitsPerEm = face->units_per_EM;
  if (FT_Load_Char(face, 0x2502, FT_LOAD_NO_SCALE) != 0) return false;
  const FT_Glyph_Metrics& bar = face->glyph->metrics;
  Font.advance = double(bar.horiAdvance);
  Font.cellTop = double(bar.horiBearingY);
  Font.cellBottom = double(bar.horiBearingY - bar.height);
  if (FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE) != 0) return false;
  Font.capHeight = double(face->glyph->metrics.horiBearingY);
  return Font.advance > 0 && Font.cellTop > Font.cellBottom;
}

// Empty when the font is ready, else what is wrong.
static std::string LoadPrinterFont() {
  if (Font.cairoFace) return "";
  if (!Font.library && FT_Init_FreeType(&Font.library) != 0) return "FreeType cannot be started";
  if (!OpenFontFile(FontconfigFile()) && !OpenFontFile(FontFile))
    return std::string("font ") + FontFamily + " not found (" + FontFile + "; Debian package fonts-dejavu-core)";
  if (!LoadMetrics()) {
    FT_Done_Face(Font.face);
    Font.face = nullptr;
    return std::string("font ") + FontFamily + " lacks the box-drawing characters";
  }
  Font.cairoFace = cairo_ft_font_face_create_for_ft_face(Font.face, 0);
  return "";
}

namespace {
// Where the text goes on the page, in points.
struct PageLayout {
  double scale;    // 1, or less when the text is wider than the page allows
  double left;     // x of column 0
  double emX, emY; // the font's em in points across and down
  double baselineOffset;  // from the top of a line to its baseline
};
}  // namespace

static PageLayout LayOutPage(PaperSize paper, int columns) {
  PageLayout page;
  double width = columns * ColumnWidth;
  double room = PageWidth(paper) - 2 * MinSideMargin;
  page.scale = width > room ? room / width : 1.0;
  page.left = (PageWidth(paper) - width * page.scale) / 2;
  page.emX = ColumnWidth * page.scale * Font.unitsPerEm / Font.advance;
  double cellHeight = LinePitch * page.scale * (1 + VerticalOverlap);
  page.emY = cellHeight * Font.unitsPerEm / (Font.cellTop - Font.cellBottom);
  page.baselineOffset = Font.cellTop * page.emY / Font.unitsPerEm - LinePitch * page.scale * VerticalOverlap / 2;
  return page;
}

static void ShowGlyphs(cairo_t* cr, std::vector<cairo_glyph_t>& glyphs, double emX, double emY) {
  if (glyphs.empty()) return;
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, emX, emY);
  cairo_set_font_matrix(cr, &matrix);
  cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
  glyphs.clear();
}

static void DrawPage(cairo_t* cr, const PageLayout& page, const std::vector<PrintedChar>& printed, int pageNumber,
                     double top) {
  std::vector<cairo_glyph_t> normal, small;
  double columnWidth = ColumnWidth * page.scale, linePitch = LinePitch * page.scale;
  // A raised character keeps its top at the capitals' height; a lowered one sits on the line.
  double raise = Font.capHeight * page.emY / Font.unitsPerEm * (1 - ScriptScaleY);
  for (const PrintedChar& ch : printed) {
    if (ch.page != pageNumber) continue;
    uint32_t code = Cp437ToUnicode(ch.byte);
    if (code == ' ' || code == 0xA0) continue;
    unsigned long index = FT_Get_Char_Index(Font.face, code);
    if (index == 0) continue;
    double x = page.left + ch.column * columnWidth;
    double baseline = top + ch.line * linePitch + page.baselineOffset;
    if (ch.script == 0) {
      normal.push_back({index, x, baseline});
    } else {
      x += columnWidth * (1 - ScriptScaleX) / 2;
      small.push_back({index, x, ch.script == 1 ? baseline - raise : baseline});
    }
  }
  ShowGlyphs(cr, normal, page.emX, page.emY);
  ShowGlyphs(cr, small, page.emX * ScriptScaleX, page.emY * ScriptScaleY);
}

static cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

RenderedPdf RenderPrintoutPdf(const std::string& bytes, PaperSize paper) {
  RenderedPdf result{false, "", ""};
  result.error = LoadPrinterFont();
  if (!result.error.empty()) return result;

  std::vector<PrintedChar> printed = LayOutPrinterBytes(bytes, PrintedLinesPerPage(paper));
  int pages = 1, columns = 1;
  for (const PrintedChar& ch : printed) {
    pages = std::max(pages, ch.page + 1);
    columns = std::max(columns, ch.column + 1);
  }
  PageLayout page = LayOutPage(paper, columns);

  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(AppendToString, &result.pdf, PageWidth(paper), PageHeight(paper));
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Diagramless puzzle");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "PLORIN");
  cairo_t* cr = cairo_create(surface);
  cairo_set_font_face(cr, Font.cairoFace);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (int number = 0; number < pages; ++number) {
    DrawPage(cr, page, printed, number, TopMargin);
    cairo_show_page(cr);
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    result.pdf.clear();
    result.error = std::string("cairo: ") + cairo_status_to_string(status);
    return result;
  }
  result.ok = true;
  return result;
}
