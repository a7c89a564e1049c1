// The whole-number conversion of typed text, shared by the square number entry, the
// dimensions dialog and the puzzle file reader. Kept apart from the dialogs so that the
// file reader can be built on its own.
#include <climits>

#include "dialogs/square_number.h"

namespace {

int DigitValue(char c, int base) {
  int v;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else
    return -1;
  return v < base ? v : -1;
}

}  // namespace

bool WholeNumber(const std::string& text, long& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') i++;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    i++;
  }
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    i++;
  }
  if (i == text.size()) return false;  // no digit at all
  long magnitude = 0;
  for (; i < text.size(); i++) {
    int d = DigitValue(text[i], base);
    if (d < 0) return false;
    // A number too large for a long is no number we could use.
    if (magnitude > (LONG_MAX - d) / base) return false;
    magnitude = magnitude * base + d;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}
