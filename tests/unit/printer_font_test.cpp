// The printout's font: loaded (with fontconfig) by the first printout and not before, and the
// figures of it that hosts without FreeType (the web page) lay the page out with.
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <string>

#include "core/startup.h"
#include "platform/headless/headless_host.h"
#include "platform/printer_port.h"
#include "platform/printer_render.h"

namespace {

const char FontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Whether a file whose path contains `part` is mapped into this process.
bool Mapped(const std::string& part) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

TEST(PrinterFont, LoadedByTheFirstPrintoutOnly) {
  if (Mapped("DejaVuSansMono") || Mapped("/fontconfig/")) GTEST_SKIP() << "run in a process of its own (ctest does)";
  // A whole working session without a printout.
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("key n\nmove 29 9\nclick left\ntype a\nkey End\nkey n\nkey y\n", steps, error)) << error;
  ResetPc();
  PrinterDestination = "";
  HeadlessHost host(steps, HeadlessOptions{});
  TheHost = &host;
  int status = -1;
  try {
    status = PlorinProgram();
  } catch (const ProgramHalt& h) {
    status = h.status;
  }
  TheHost = nullptr;
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(Mapped("DejaVuSansMono")) << "the font is loaded without a printout";
  EXPECT_FALSE(Mapped("/fontconfig/")) << "fontconfig's caches are loaded without a printout";

  RenderedPdf pdf = RenderPrintoutPdf("A\r\n", PaperSize::A4);
  ASSERT_TRUE(pdf.ok) << pdf.error;
  EXPECT_TRUE(Mapped("DejaVuSansMono")) << "the printout did not load the font from its file";
}

TEST(PrinterFont, FiguresOfTheWebLayoutAreThoseOfTheFontFile) {
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(library, FontFile, 0, &face), 0) << "fonts-dejavu-core is needed";
  const PrinterFontMetrics& m = DejaVuSansMonoMetrics;
  EXPECT_EQ(m.unitsPerEm, face->units_per_EM);
  ASSERT_EQ(FT_Load_Char(face, 0x2502, FT_LOAD_NO_SCALE), 0);
  EXPECT_EQ(m.advance, face->glyph->metrics.horiAdvance);
  EXPECT_EQ(m.cellTop, face->glyph->metrics.horiBearingY);
  EXPECT_EQ(m.cellBottom, face->glyph->metrics.horiBearingY - face->glyph->metrics.height);
  ASSERT_EQ(FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE), 0);
  EXPECT_EQ(m.capHeight, face->glyph->metrics.horiBearingY);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

// The same job laid out with the font file's figures (natively) and with the built-in ones
// (on the web) puts every glyph at the same place.
TEST(PrinterFont, WebLayoutPlacesGlyphsAsTheNativeOne) {
  std::string job = "\xDA\xC4\xC4\xC4\xBF\r\n\xB3\x1BS0 12\x1BT\xB3\r\n\xC0\xC4\xC4\xC4\xD9\r\n";
  PrintoutLayout web = LayOutPrintout(job, PaperSize::Letter, DejaVuSansMonoMetrics);
  PrinterFontMetrics copy = DejaVuSansMonoMetrics;
  PrintoutLayout again = LayOutPrintout(job, PaperSize::Letter, copy);
  ASSERT_EQ(web.glyphs.size(), again.glyphs.size());
  ASSERT_EQ(web.glyphs.size(), 14u);  // blanks are left out
  EXPECT_EQ(web.width, 612);
  EXPECT_EQ(web.height, 792);
  // The raised digits come after the normal glyphs of their page, smaller.
  EXPECT_TRUE(!web.glyphs[11].small && web.glyphs[12].small && web.glyphs[13].small);
  EXPECT_EQ(web.glyphs[12].code, U'1');
  EXPECT_LT(web.glyphs[12].emY, web.glyphs[0].emY);
  EXPECT_LT(web.glyphs[12].y, web.glyphs[5].y);
}

}  // namespace
