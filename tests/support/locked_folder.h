// A folder that takes no new entry (nothing can be created, removed or renamed in it) while
// the files in it stay writable: mode 0555 for a user; for root, whom modes do not stop,
// the file system's immutable flag. Unlocked again when the object goes.
#pragma once
#include <string>

struct LockedFolder {
  std::string path;
  bool locked = false;
  std::string why;  // when not locked: the reason, for a skipped test

  explicit LockedFolder(const std::string& folder);
  ~LockedFolder() { Unlock(); }
  LockedFolder(const LockedFolder&) = delete;
  LockedFolder& operator=(const LockedFolder&) = delete;
  void Unlock();

 private:
  bool immutable = false;
};
