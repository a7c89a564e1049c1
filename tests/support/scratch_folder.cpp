#include "support/scratch_folder.h"

#include <dirent.h>
#include <ftw.h>
#include <stdlib.h>

#include <cstdio>

ScratchFolder::ScratchFolder() {
  char pattern[] = "/tmp/ptXXXXXX";
  if (mkdtemp(pattern)) path = pattern;
}

ScratchFolder::~ScratchFolder() {
  if (path.empty()) return;
  nftw(path.c_str(), [](const char* p, const struct stat*, int, FTW*) { return std::remove(p); }, 16,
       FTW_DEPTH | FTW_PHYS);
}

std::set<std::string> ScratchFolder::Entries() const { return EntriesOf(path); }

std::set<std::string> EntriesOf(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
    closedir(d);
  }
  return names;
}
