// The working screen's fixed areas, message lines, keypad legends and yes/no questions.
#pragma once
#include <string>

void ShowStatus(const std::string& text);
void ShowInfo1(const std::string& text);
void ShowInfo2(const std::string& text);
void DrawLegends();
void DrawLegendBox(int x1, int y1, int x2, int y2, int border, int fill);
void ResetViewport(int colour, int background);
bool AskYesNo(const std::string& prompt);
void ClearPromptLine();

// Blanks the whole PromptArea (450, 240) to (639, 319) in blue.
void ClearPromptArea();
// A report in the manner of the file dialogs: message at (450, 270) and "  Press any key .."
// at (450, 285) in colour 15, one key awaited, the PromptArea cleared. With refused, cue 1
// sounds first.
void ReportAndWait(const std::string& message, bool refused);
