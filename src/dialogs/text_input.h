// The one line editor of the program.
#pragma once
#include <string>

std::string EditLine(const std::string& initial, int textColour, int backColour, int maxLength);
