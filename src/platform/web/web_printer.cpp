// The printer port of the web host: a print job is laid out here, in the same page layout
// as the native PDF, and handed to the page, which draws it and opens the browser's print
// dialog.
#include <cstdio>
#include <string>

#include "platform/printer_layout.h"
#include "platform/printer_port.h"

extern "C" {
int plorin_paper_letter();
void plorin_print(const char* json);
}

std::string PrinterDestination;

namespace {
std::string JobBytes;

void AppendNumber(std::string& out, double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  out += text;
}

// {"width":W,"height":H,"pages":N,"glyphs":[[page,code,x,y,emX,emY],...]}
std::string LayoutJson(const PrintoutLayout& layout) {
  std::string json = "{\"width\":";
  AppendNumber(json, layout.width);
  json += ",\"height\":";
  AppendNumber(json, layout.height);
  json += ",\"pages\":" + std::to_string(layout.pages) + ",\"glyphs\":[";
  bool first = true;
  for (const PlacedGlyph& g : layout.glyphs) {
    json += first ? "[" : ",[";
    first = false;
    json += std::to_string(g.page) + "," + std::to_string(uint32_t(g.code));
    for (double v : {g.x, g.y, g.emX, g.emY}) {
      json += ",";
      AppendNumber(json, v);
    }
    json += "]";
  }
  json += "]}";
  return json;
}
}  // namespace

void PrinterOpen() { JobBytes.clear(); }

void PrinterWrite(const std::string& bytes) { JobBytes += bytes; }

PrintReport PrinterEndJob() {
  if (JobBytes.empty()) return {true, ""};
  PaperSize paper = plorin_paper_letter() ? PaperSize::Letter : PaperSize::A4;
  PrintoutLayout layout = LayOutPrintout(JobBytes, paper, DejaVuSansMonoMetrics);
  JobBytes.clear();
  plorin_print(LayoutJson(layout).c_str());
  return {true, ""};
}
