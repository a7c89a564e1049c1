// Text-mode console output, for the start-up aborts.
#pragma once
#include <string>

void ConsoleWriteLine(const std::string& text);
