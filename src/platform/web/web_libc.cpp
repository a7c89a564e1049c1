// What emscripten's C library (3.1.6) declares but does not have.
#include <fcntl.h>

#include <cerrno>

// Linux's fallocate: mode 0 (allocate, grow the file) is posix_fallocate; other modes are not
// supported, as on a file system without them.
extern "C" int fallocate(int fd, int mode, off_t offset, off_t length) {
  if (mode != 0) {
    errno = EOPNOTSUPP;
    return -1;
  }
  int error = posix_fallocate(fd, offset, length);
  if (error != 0) {
    errno = error;
    return -1;
  }
  return 0;
}
