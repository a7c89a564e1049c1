// The programs named on a measuring tool's command line: each one's words, the programs
// apart by "--".
#pragma once
#include <cstring>
#include <string>
#include <vector>

inline std::vector<std::vector<std::string>> ProgramList(int argc, char** argv, int from) {
  std::vector<std::vector<std::string>> programs(1);
  for (int i = from; i < argc; i++) {
    if (std::strcmp(argv[i], "--") == 0)
      programs.emplace_back();
    else
      programs.back().push_back(argv[i]);
  }
  return programs;
}
