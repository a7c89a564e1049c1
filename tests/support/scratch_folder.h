// A folder of a test's own under /tmp, removed with all it holds when the object goes. Its
// path is short (/tmp/ plus 9 characters), so that names in it fit the 25 characters of
// the program's name field.
#pragma once
#include <set>
#include <string>

struct ScratchFolder {
  std::string path;
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string operator/(const std::string& name) const { return path + "/" + name; }
  std::set<std::string> Entries() const;
};

// The names in a folder, "." and ".." left out.
std::set<std::string> EntriesOf(const std::string& folder);
