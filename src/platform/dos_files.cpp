#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// dir/name, where dir may be "" (the working folder) or "/".
std::string Join(const std::string& dir, const std::string& name) {
  std::string path = dir;
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry of folder dir whose name equals name without regard to case, or name itself.
std::string MatchEntry(const std::string& dir, const std::string& name) {
  if (name == "." || name == ".." || Exists(Join(dir, name))) return name;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return name;
  std::string found = name;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

std::string ErrorText(int err) { return std::strerror(err); }

}  // namespace

std::string DosResolveName(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '/' || c == '\\') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  std::string path;
  if (!name.empty() && (name[0] == '/' || name[0] == '\\')) path = "/";
  for (const std::string& p : parts)
    if (!p.empty()) path = Join(path, MatchEntry(path, p));
  return path;
}

bool DosCreate(const std::string& name, DosFile& file, std::string& error) {
  std::string path = DosResolveName(name);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = ErrorText(errno);
    return false;
  }
  file.fd = fd;
  return true;
}

bool DosOpen(const std::string& name, DosFile& file, std::string& error) {
  std::string path = DosResolveName(name);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = ErrorText(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "is a folder" : ErrorText(errno);
    ::close(fd);
    return false;
  }
  file.fd = fd;
  return true;
}

long DosRead(DosFile& file, void* buffer, size_t size) {
  if (file.fd < 0) return -1;
  for (;;) {
    ssize_t n = ::read(file.fd, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    return long(n);
  }
}

bool DosWrite(DosFile& file, const void* data, size_t size, std::string& error) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(file.fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? ErrorText(errno) : "nothing written";
      return false;
    }
    p += n;
    size -= size_t(n);
  }
  return true;
}

bool DosClose(DosFile& file, std::string& error) {
  if (file.fd < 0) return true;
  // The data must be on the disk before the file counts as written.
  bool ok = ::fsync(file.fd) == 0 || errno == EINVAL || errno == EROFS;
  int err = errno;
  if (::close(file.fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  file.fd = -1;
  if (!ok) error = ErrorText(err);
  return ok;
}

bool DosRename(const std::string& from, const std::string& to, std::string& error) {
  if (::rename(DosResolveName(from).c_str(), DosResolveName(to).c_str()) != 0) {
    error = ErrorText(errno);
    return false;
  }
  return true;
}

bool DosDelete(const std::string& name) { return ::unlink(DosResolveName(name).c_str()) == 0; }

bool DosReplaceable(const std::string& name, std::string& target) {
  target = DosResolveName(name);
  struct stat st;
  if (lstat(target.c_str(), &st) != 0) return true;
  if (S_ISLNK(st.st_mode)) {
    char* real = realpath(target.c_str(), nullptr);
    if (real) {
      target = real;
      std::free(real);
    }
    if (stat(target.c_str(), &st) != 0) return true;
  }
  return S_ISREG(st.st_mode) && access(target.c_str(), W_OK) == 0;
}
