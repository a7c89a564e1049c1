// Giving a square its clue number; the whole-number conversion of typed text.
#pragma once
#include <string>

// Leading blanks, an optional sign, then decimal digits or "$" and hexadecimal digits,
// nothing after. False when the text is no whole number.
bool WholeNumber(const std::string& text, long& value);
void EnterSquareNumber(int column, int row);
