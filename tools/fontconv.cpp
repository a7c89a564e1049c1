// PENDING: to be written (placeholder output: empty fonts).
#include <cstdio>
int main(int argc, char** argv) {
  if (argc < 2) return 2;
  FILE* f = std::fopen(argv[1], "w");
  if (!f) return 1;
  std::fprintf(f, "#include \"platform/font_data.h\"\n"
    "const uint8_t Font8x8[256][8] = {};\nconst uint8_t Font8x14[256][14] = {};\n"
    "static const StrokeGlyph G[95] = {};\nstatic const StrokePoint P[1] = {};\n"
    "const StrokeFontData TriplexStrokes = {G, P};\nconst StrokeFontData SmallStrokes = {G, P};\n"
    "const StrokeFontData SansStrokes = {G, P};\nconst StrokeFontData GothicStrokes = {G, P};\n");
  std::fclose(f);
  return 0;
}
