#include "dialogs/text_input.h"
// PENDING: to be written.
std::string EditLine(const std::string& initial, int, int, int) { return initial; }
