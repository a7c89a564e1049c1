#include "platform/console.h"

#include <cstdio>

void ConsoleWriteLine(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}
