// Build-time font converter: turns Debian's console fonts (PSF1, gzipped) and Hershey fonts
// (.jhf) into the C++ data declared in src/platform/font_data.h, so that the program reads
// no font file at run time.
//
//   fontconv OUT.cpp CP865-8x8 UNI2-VGA8 CP865-8x14 UNI2-VGA14 TRIPLEX SMALL SANS GOTHIC
//
// The cp865 fonts are code page 437 except for three glyphs (0x9B, 0x9D, 0xAF), which are
// taken from the Uni2-VGA fonts through their Unicode tables.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct PsfFont {
  int glyphCount = 0;
  int height = 0;
  std::vector<uint8_t> bitmaps;                // glyphCount * height bytes
  std::vector<std::vector<uint16_t>> unicode;  // single code points of each glyph
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fontconv: %s\n", what.c_str());
  std::exit(1);
}

std::vector<uint8_t> ReadGzip(const char* path) {
  gzFile file = gzopen(path, "rb");
  if (!file) Fail(std::string("cannot open ") + path);
  std::vector<uint8_t> data;
  uint8_t buffer[8192];
  int n;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
  bool failed = n < 0;
  gzclose(file);
  if (failed) Fail(std::string("cannot read ") + path);
  return data;
}

// PSF1: magic 36 04, mode (bit 0: 512 glyphs, bit 1: Unicode table), bytes per glyph.
// The Unicode table holds per glyph u16 code points, 0xFFFE before each sequence, 0xFFFF
// at the end of the glyph's entry.
PsfFont ReadPsf(const char* path, int expectedHeight) {
  std::vector<uint8_t> data = ReadGzip(path);
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) Fail(std::string(path) + ": not a PSF1 font");
  PsfFont font;
  int mode = data[2];
  font.glyphCount = (mode & 1) ? 512 : 256;
  font.height = data[3];
  if (font.height != expectedHeight) Fail(std::string(path) + ": unexpected glyph height");
  size_t bitmapBytes = size_t(font.glyphCount) * size_t(font.height);
  if (data.size() < 4 + bitmapBytes) Fail(std::string(path) + ": truncated");
  font.bitmaps.assign(data.begin() + 4, data.begin() + 4 + long(bitmapBytes));
  font.unicode.resize(size_t(font.glyphCount));
  if (mode & 2) {
    size_t at = 4 + bitmapBytes;
    for (int glyph = 0; glyph < font.glyphCount; glyph++) {
      bool inSequence = false;
      while (true) {
        if (at + 2 > data.size()) Fail(std::string(path) + ": truncated Unicode table");
        uint16_t code = uint16_t(data[at] | data[at + 1] << 8);
        at += 2;
        if (code == 0xFFFF) break;
        if (code == 0xFFFE) inSequence = true;
        else if (!inSequence) font.unicode[size_t(glyph)].push_back(code);
      }
    }
  }
  return font;
}

const uint8_t* GlyphFor(const PsfFont& font, uint16_t codePoint, const char* path) {
  for (int glyph = 0; glyph < font.glyphCount; glyph++)
    for (uint16_t code : font.unicode[size_t(glyph)])
      if (code == codePoint) return &font.bitmaps[size_t(glyph) * size_t(font.height)];
  char message[80];
  std::snprintf(message, sizeof message, ": no glyph for U+%04X", codePoint);
  Fail(std::string(path) + message);
}

// The code page 437 font: cp865 with the three code points that differ from code page 437.
std::vector<uint8_t> Cp437Font(const char* cp865Path, const char* uniPath, int height) {
  PsfFont cp865 = ReadPsf(cp865Path, height);
  PsfFont uni = ReadPsf(uniPath, height);
  std::vector<uint8_t> font(cp865.bitmaps.begin(), cp865.bitmaps.begin() + 256 * height);
  const struct {
    int code;
    uint16_t unicode;
  } substitutes[] = {{0x9B, 0x00A2}, {0x9D, 0x00A5}, {0xAF, 0x00BB}};
  for (const auto& s : substitutes) {
    const uint8_t* glyph = GlyphFor(uni, s.unicode, uniPath);
    for (int row = 0; row < height; row++) font[size_t(s.code * height + row)] = glyph[row];
  }
  return font;
}

struct StrokeFont {
  struct Glyph {
    int left, right;
    size_t first, count;
  };
  std::vector<Glyph> glyphs;
  std::vector<std::pair<int, int>> points;  // x == -128: pen up
};

// Hershey .jhf: per glyph a 5-character number, a 3-character vertex count, then that many
// pairs of characters (value = character - 'R'); the first pair is the left and right
// bearing, " R" lifts the pen. A long glyph may continue on the following lines.
StrokeFont ReadJhf(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (!file) Fail(std::string("cannot open ") + path);
  std::vector<std::string> lines;
  std::string line;
  int c;
  while ((c = std::fgetc(file)) != EOF) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line.push_back(char(c));
    }
  }
  if (!line.empty()) lines.push_back(line);
  std::fclose(file);

  StrokeFont font;
  size_t at = 0;
  while (at < lines.size() && font.glyphs.size() < 95) {
    const std::string& head = lines[at++];
    if (head.find_first_not_of(' ') == std::string::npos) continue;
    if (head.size() < 10) Fail(std::string(path) + ": short glyph line");
    int count = std::atoi(head.substr(5, 3).c_str());
    if (count < 1) Fail(std::string(path) + ": bad vertex count");
    std::string pairs = head.substr(8);
    while (pairs.size() < size_t(2 * count) && at < lines.size()) pairs += lines[at++];
    if (pairs.size() < size_t(2 * count)) Fail(std::string(path) + ": truncated glyph");
    StrokeFont::Glyph glyph;
    glyph.left = pairs[0] - 'R';
    glyph.right = pairs[1] - 'R';
    glyph.first = font.points.size();
    for (int i = 1; i < count; i++) {
      char x = pairs[size_t(2 * i)], y = pairs[size_t(2 * i + 1)];
      if (x == ' ' && y == 'R') font.points.push_back({-128, 0});
      else font.points.push_back({x - 'R', y - 'R'});
    }
    glyph.count = font.points.size() - glyph.first;
    // Triplex "J" comes with no advance (bearings "JJ"); give such a glyph the two units
    // of side room that its neighbours have.
    if (glyph.right <= glyph.left && glyph.count > 0) {
      int minX = 127, maxX = -127;
      for (size_t i = glyph.first; i < font.points.size(); i++) {
        if (font.points[i].first == -128) continue;
        minX = std::min(minX, font.points[i].first);
        maxX = std::max(maxX, font.points[i].first);
      }
      glyph.left = minX - 2;
      glyph.right = maxX + 2;
    }
    font.glyphs.push_back(glyph);
  }
  if (font.glyphs.size() != 95) Fail(std::string(path) + ": fewer than 95 glyphs");
  return font;
}

void EmitBitmap(FILE* out, const char* name, const std::vector<uint8_t>& font, int height) {
  std::fprintf(out, "const uint8_t %s[256][%d] = {\n", name, height);
  for (int code = 0; code < 256; code++) {
    std::fprintf(out, "  {");
    for (int row = 0; row < height; row++)
      std::fprintf(out, "0x%02X%s", font[size_t(code * height + row)], row + 1 < height ? ", " : "");
    std::fprintf(out, "},  // 0x%02X\n", code);
  }
  std::fprintf(out, "};\n\n");
}

void EmitStrokes(FILE* out, const char* name, const char* tag, const StrokeFont& font) {
  std::fprintf(out, "static const StrokeGlyph %sGlyphs[95] = {\n", tag);
  for (size_t i = 0; i < font.glyphs.size(); i++) {
    const StrokeFont::Glyph& g = font.glyphs[i];
    std::fprintf(out, "  {%d, %d, %zu, %zu},  // '%c'\n", g.left, g.right, g.first, g.count,
                 char(32 + i));
  }
  std::fprintf(out, "};\n");
  std::fprintf(out, "static const StrokePoint %sPoints[%zu] = {", tag, font.points.size());
  for (size_t i = 0; i < font.points.size(); i++)
    std::fprintf(out, "%s{%d, %d},", i % 10 == 0 ? "\n  " : " ", font.points[i].first,
                 font.points[i].second);
  std::fprintf(out, "\n};\n");
  std::fprintf(out, "const StrokeFontData %s = {%sGlyphs, %sPoints};\n\n", name, tag, tag);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 10) {
    std::fprintf(stderr,
                 "usage: fontconv OUT.cpp cp865-8x8 Uni2-VGA8 cp865-8x14 Uni2-VGA14 "
                 "triplex.jhf small.jhf sans.jhf gothic.jhf\n");
    return 2;
  }
  std::vector<uint8_t> font8 = Cp437Font(argv[2], argv[3], 8);
  std::vector<uint8_t> font14 = Cp437Font(argv[4], argv[5], 14);
  StrokeFont triplex = ReadJhf(argv[6]);
  StrokeFont small = ReadJhf(argv[7]);
  // The small font writes clue numbers: its figures are tabular, each as wide as "W", so
  // that the tiny digits get room enough to be told apart.
  const StrokeFont::Glyph& w = small.glyphs['W' - 32];
  for (char digit = '0'; digit <= '9'; digit++) {
    StrokeFont::Glyph& g = small.glyphs[size_t(digit - 32)];
    int centre = (g.left + g.right) / 2;
    g.left = centre - (w.right - w.left) / 2;
    g.right = g.left + (w.right - w.left);
  }
  StrokeFont sans = ReadJhf(argv[8]);
  StrokeFont gothic = ReadJhf(argv[9]);

  // Write to a temporary name first, so a failed run leaves no half-written source.
  std::string temporary = std::string(argv[1]) + ".tmp";
  FILE* out = std::fopen(temporary.c_str(), "w");
  if (!out) Fail("cannot write " + temporary);
  std::fprintf(out, "// Generated by tools/fontconv.cpp from Debian's console and Hershey fonts.\n");
  std::fprintf(out, "#include \"platform/font_data.h\"\n\n");
  EmitBitmap(out, "Font8x8", font8, 8);
  EmitBitmap(out, "Font8x14", font14, 14);
  EmitStrokes(out, "TriplexStrokes", "Triplex", triplex);
  EmitStrokes(out, "SmallStrokes", "Small", small);
  EmitStrokes(out, "SansStrokes", "Sans", sans);
  EmitStrokes(out, "GothicStrokes", "Gothic", gothic);
  if (std::fclose(out) != 0) Fail("cannot write " + temporary);
  if (std::rename(temporary.c_str(), argv[1]) != 0) Fail(std::string("cannot write ") + argv[1]);
  return 0;
}
