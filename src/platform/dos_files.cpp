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

#include "platform/code_page_437.h"

namespace {

// --- Names ---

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

void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += char(u);
  } else if (u < 0x800) {
    out += char(0xC0 | (u >> 6));
    out += char(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += char(0xE0 | (u >> 12));
    out += char(0x80 | ((u >> 6) & 0x3F));
    out += char(0x80 | (u & 0x3F));
  } else {
    out += char(0xF0 | (u >> 18));
    out += char(0x80 | ((u >> 12) & 0x3F));
    out += char(0x80 | ((u >> 6) & 0x3F));
    out += char(0x80 | (u & 0x3F));
  }
}

// A typed name (code page 437) as the host spells it: UTF-8. ASCII stays as it is.
std::string HostName(const std::string& typed) {
  std::string out;
  for (char c : typed) {
    uint8_t code = uint8_t(c);
    if (code < 0x80)
      out += c;
    else
      AppendUtf8(out, Cp437ToUnicode(code));
  }
  return out;
}

// The characters of an entry's name: UTF-8 where it is valid, else the bytes read as code
// page 437 (as the program wrote names before they went to the disk as UTF-8).
std::vector<char32_t> EntryChars(const std::string& entry) {
  std::vector<char32_t> chars = DecodeUtf8(entry);
  std::string again;
  for (char32_t u : chars) AppendUtf8(again, u);
  if (again == entry) return chars;
  chars.clear();
  for (char c : entry) chars.push_back(Cp437ToUnicode(uint8_t(c)));
  return chars;
}

// The small letter of a capital, for the letters code page 437 can type (Latin-1, Greek).
char32_t FoldCase(char32_t u) {
  if (u >= 'A' && u <= 'Z') return u + 32;
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return u + 32;
  if (u == 0x178) return 0xFF;    // Y with diaeresis
  if (u == 0x1E9E) return 0xDF;   // capital sharp s
  if (u == 0xB5) return 0x3BC;    // micro sign, as Greek mu
  if (u == 0x3C2) return 0x3C3;   // final sigma
  if (u >= 0x391 && u <= 0x3AB && u != 0x3A2) return u + 32;
  return u;
}

bool SameNameFolded(const std::vector<char32_t>& a, const std::vector<char32_t>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

// The entry of folder dir whose name equals the typed part without regard to case, or the
// part as the host spells it.
std::string MatchEntry(const std::string& dir, const std::string& typed) {
  std::string name = HostName(typed);
  if (name == "." || name == ".." || Exists(Join(dir, name))) return name;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return name;
  std::vector<char32_t> wanted = DecodeUtf8(name);
  std::string found = name;
  while (dirent* e = readdir(d)) {
    if (SameNameFolded(EntryChars(e->d_name), wanted)) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

std::string ErrorText(int err) { return std::strerror(err); }

// Names are opened without waiting (O_NONBLOCK); once the file is known, reads and writes wait.
void MakeBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// --- Writing ---

bool WriteAll(int fd, const std::string& bytes, std::string& error) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? ErrorText(errno) : "nothing written";
      return false;
    }
    p += n;
    left -= size_t(n);
  }
  return true;
}

// Writes, syncs and closes fd; the data must be on the disk before the file counts as
// written (a device that cannot sync is not asked to).
bool FillAndClose(int fd, const std::string& bytes, std::string& error) {
  bool ok = WriteAll(fd, bytes, error);
  if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    error = ErrorText(errno);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = ErrorText(errno);
    ok = false;
  }
  return ok;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// So that a rename survives a crash of the machine, too.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// What WriteInPlace finds under the name: a plain file, a character device, or nothing yet.
enum class Found { File, Device, Nothing };

// The file as it stands, overwritten: the room for the new contents taken first (so that a
// full disk refuses the save before the old contents are touched), written, cut to its new
// length, synced; or a new file made under the name. A device is opened as it always was
// (its driver may test the printer's state then); anything else without waiting, in case
// it has become a FIFO.
DosSaveResult WriteInPlace(const std::string& target, const std::string& bytes, std::string& error,
                           Found found) {
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  if (found != Found::Device) flags |= O_NONBLOCK;
  if (found == Found::Nothing) flags |= O_CREAT | O_EXCL | O_NOFOLLOW;
  int fd = ::open(target.c_str(), flags, 0666);
  if (fd < 0) {
    error = ErrorText(errno);
    return DosCannotCreate;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
    error = "not a plain file";
    ::close(fd);
    return DosCannotCreate;
  }
  MakeBlocking(fd);  // a device may take its time
  if (S_ISREG(st.st_mode)) {
    const off_t size = off_t(bytes.size());
    bool ok = true;
    if (size > st.st_size && fallocate(fd, 0, 0, size) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {  // other errors: no such call
                                                                    // here, the write will tell
      error = ErrorText(errno);
      ok = false;
    }
    ok = ok && WriteAll(fd, bytes, error);
    if (ok && ftruncate(fd, size) != 0) {
      error = ErrorText(errno);
      ok = false;
    }
    if (!ok) {
      ::close(fd);
      return DosCannotWrite;
    }
    return FillAndClose(fd, "", error) ? DosSaved : DosCannotWrite;  // synced and closed
  }
  return FillAndClose(fd, bytes, error) ? DosSaved : DosCannotWrite;
}

// A temporary file of an earlier save that was killed: ours when it is a plain file of
// this user with no other link. Anything else of that name is left alone.
void RemoveStray(const std::string& temporary) {
  struct stat st;
  if (lstat(temporary.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
      st.st_nlink == 1)
    ::unlink(temporary.c_str());
}

// The outcome of a replacement; InPlace when the folder or the old file's owner rules it out.
enum class Replaced { Done, InPlace, CannotCreate, CannotWrite };

// A new file beside the target, given the old file's owner and mode (old is null for a new
// name), renamed into the target's place once all of it is written.
Replaced ReplaceByRename(const std::string& target, const struct stat* old, const std::string& bytes,
                         std::string& error) {
  std::string temporary = DosSaveTemporaryPath(target);
  RemoveStray(temporary);
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  old ? 0600 : 0666);
  if (fd < 0) {
    int err = errno;
    error = ErrorText(err);
    // A folder we may not write in, or our name taken by something not ours.
    if (err == EACCES || err == EPERM || err == EROFS || err == EEXIST) return Replaced::InPlace;
    return Replaced::CannotCreate;
  }
  auto giveUp = [&](Replaced result) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return result;
  };
  if (old) {
    struct stat made;
    if (fstat(fd, &made) != 0) return giveUp(Replaced::CannotCreate);
    if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
        fchown(fd, old->st_uid, old->st_gid) != 0)
      return giveUp(Replaced::InPlace);
    if (fchmod(fd, old->st_mode & 07777) != 0) return giveUp(Replaced::InPlace);
  }
  if (!FillAndClose(fd, bytes, error)) {
    ::unlink(temporary.c_str());
    return Replaced::CannotWrite;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    error = ErrorText(errno);
    ::unlink(temporary.c_str());
    return Replaced::CannotCreate;
  }
  SyncFolder(FolderOf(target));
  return Replaced::Done;
}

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

bool DosOpen(const std::string& name, DosFile& file, std::string& error) {
  std::string path = DosResolveName(name);
  // Without O_NONBLOCK a FIFO with no writer would hold the open for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = ErrorText(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "is a folder" : "not a plain file";
    ::close(fd);
    return false;
  }
  MakeBlocking(fd);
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

bool DosClose(DosFile& file, std::string& error) {
  if (file.fd < 0) return true;
  bool ok = ::close(file.fd) == 0;
  if (!ok) error = ErrorText(errno);
  file.fd = -1;
  return ok;
}

std::string DosSaveTemporaryPath(const std::string& target) {
  size_t slash = target.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.size() > 200) base.resize(200);  // room for the marks within a name's 255 bytes
  return folder + "." + base + ".~plorin-save";
}

DosSaveResult DosSaveWhole(const std::string& name, const std::string& bytes, std::string& error) {
  std::string target = DosResolveName(name);
  struct stat st;
  if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // The file a link names is the one replaced; the link stays. A dangling link is
    // replaced by the new file.
    if (char* real = realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  bool exists = stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) {
    error = ErrorText(errno);
    return DosCannotCreate;
  }
  if (exists) {
    if (S_ISCHR(st.st_mode)) return WriteInPlace(target, bytes, error, Found::Device);
    if (!S_ISREG(st.st_mode)) {
      error = S_ISDIR(st.st_mode) ? "is a folder" : "not a plain file";
      return DosCannotCreate;
    }
    if (access(target.c_str(), W_OK) != 0) {  // a read-only file is not replaced behind its back
      error = ErrorText(errno);
      return DosCannotCreate;
    }
    if (st.st_nlink > 1) return WriteInPlace(target, bytes, error, Found::File);
  }
  switch (ReplaceByRename(target, exists ? &st : nullptr, bytes, error)) {
    case Replaced::Done:
      return DosSaved;
    case Replaced::InPlace:
      return WriteInPlace(target, bytes, error, exists ? Found::File : Found::Nothing);
    case Replaced::CannotWrite:
      return DosCannotWrite;
    case Replaced::CannotCreate:
      break;
  }
  return DosCannotCreate;
}
