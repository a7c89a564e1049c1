// The printout on paper rendered as a PDF with cairo, in DejaVu Sans Mono, from the page
// layout of the printer's bytes.
#pragma once
#include <string>

#include "platform/printer_layout.h"

struct RenderedPdf {
  bool ok;
  std::string pdf;    // the document, when ok
  std::string error;  // why not, when not ok
};

// Renders a print job as a PDF document in DejaVu Sans Mono, the text centred across the
// page at its top. Fails when the font file cannot be found or loaded. Fontconfig, FreeType
// and the font are started on the first call, never before.
RenderedPdf RenderPrintoutPdf(const std::string& bytes, PaperSize paper);
