#include "screen/screen_layout.h"
// PENDING: to be written.
void ShowStatus(const std::string&) {}
void ShowInfo1(const std::string&) {}
void ShowInfo2(const std::string&) {}
void DrawLegends() {}
void DrawLegendBox(int, int, int, int, int, int) {}
void ResetViewport(int, int) {}
bool AskYesNo(const std::string&) { return true; }
void ClearPromptLine() {}
void ClearPromptArea() {}
void ReportAndWait(const std::string&, bool) {}
