#include "dialogs/help_screens.h"
// PENDING: to be written.
void SetVideoPage(uint8_t) {}
void BiosSetCursor(uint8_t, uint8_t, uint8_t) {}
void BiosWriteChar(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) {}
void BiosWriteString(uint8_t, uint8_t, uint8_t, const std::string&, uint8_t) {}
void ShowHelp(uint8_t& Page) { Page = 1; }
