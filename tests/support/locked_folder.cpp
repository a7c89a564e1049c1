#include "support/locked_folder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Sets or clears the immutable flag of a folder; false when the file system has none.
bool SetImmutable(const std::string& folder, bool on, std::string& why) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  if (!ok) why = std::string("no immutable flag here: ") + std::strerror(errno);
  close(fd);
  return ok;
}

}  // namespace

LockedFolder::LockedFolder(const std::string& folder) : path(folder) {
  if (geteuid() == 0) {
    immutable = locked = SetImmutable(path, true, why);
  } else {
    locked = chmod(path.c_str(), 0555) == 0;
    if (!locked) why = std::strerror(errno);
  }
}

void LockedFolder::Unlock() {
  if (!locked) return;
  std::string ignored;
  if (immutable)
    SetImmutable(path, false, ignored);
  else
    chmod(path.c_str(), 0755);
  locked = false;
}
