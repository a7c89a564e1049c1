#include "platform/printer_render.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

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

static void ShowGlyphs(cairo_t* cr, std::vector<cairo_glyph_t>& glyphs, double emX, double emY) {
  if (glyphs.empty()) return;
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, emX, emY);
  cairo_set_font_matrix(cr, &matrix);
  cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
  glyphs.clear();
}

// One page's glyphs: the normal ones in one run, then the small ones in another.
static void DrawPage(cairo_t* cr, const PrintoutLayout& layout, int pageNumber) {
  std::vector<cairo_glyph_t> normal, small;
  double emX = 0, emY = 0, smallEmX = 0, smallEmY = 0;
  for (const PlacedGlyph& g : layout.glyphs) {
    if (g.page != pageNumber) continue;
    unsigned long index = FT_Get_Char_Index(Font.face, g.code);
    if (index == 0) continue;
    if (g.small) {
      small.push_back({index, g.x, g.y});
      smallEmX = g.emX;
      smallEmY = g.emY;
    } else {
      normal.push_back({index, g.x, g.y});
      emX = g.emX;
      emY = g.emY;
    }
  }
  ShowGlyphs(cr, normal, emX, emY);
  ShowGlyphs(cr, small, smallEmX, smallEmY);
}

static cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

RenderedPdf RenderPrintoutPdf(const std::string& bytes, PaperSize paper) {
  RenderedPdf result{false, "", ""};
  result.error = LoadPrinterFont();
  if (!result.error.empty()) return result;

  PrinterFontMetrics metrics{Font.unitsPerEm, Font.advance, Font.cellTop, Font.cellBottom, Font.capHeight};
  PrintoutLayout layout = LayOutPrintout(bytes, paper, metrics);

  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(AppendToString, &result.pdf, layout.width, layout.height);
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
  for (int number = 0; number < layout.pages; ++number) {
    DrawPage(cr, layout, number);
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
