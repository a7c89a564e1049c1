#include "dialogs/square_number.h"
// PENDING: to be written.
bool WholeNumber(const std::string&, long& value) { value = 0; return false; }
void EnterSquareNumber(int, int) {}
