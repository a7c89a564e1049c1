#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/code_page_437.h"
#include "platform/desktop_trash.h"
#include "platform/host.h"

namespace {

// --- Names ---

// dir/name, where dir may be "" (the working folder) or "/".
std::string Join(const std::string& dir, const std::string& name) {
  std::string path = dir;
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

// A typed name (code page 437) as the host spells it: UTF-8. ASCII stays as it is.
std::string HostName(const std::string& typed) {
  std::string out;
  for (char c : typed) {
    uint8_t code = uint8_t(c);
    if (code < 0x80)
      out += c;
    else
      out += EncodeUtf8(Cp437ToUnicode(code));
  }
  return out;
}

// The characters of an entry's name of n bytes into chars (room for n): UTF-8 where it is
// valid (encoded again, the characters give the same bytes), else the bytes read as code
// page 437 (as the program wrote names before they went to the disk as UTF-8). Gives the
// count of characters.
size_t EntryChars(const char* entry, size_t n, char32_t* chars) {
  const size_t count = DecodeUtf8(entry, n, chars);
  size_t at = 0;
  for (size_t i = 0; i < count; i++) {
    char bytes[4];
    const size_t k = EncodeUtf8(chars[i], bytes);
    if (at + k > n || std::memcmp(entry + at, bytes, k) != 0) {
      at = n + 1;
      break;
    }
    at += k;
  }
  if (at == n) return count;
  for (size_t i = 0; i < n; i++) chars[i] = Cp437ToUnicode(uint8_t(entry[i]));
  return n;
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

// What resolving a name found out about its last part, so that the same is not asked of
// the disk again at once.
struct LastPart {
  bool wantHidden = false;  // asked for: the names with a "." of a listing of its folder
  bool missing = false;     // no entry of the name nor of another case of it
  bool listed = false;      // its folder was listed to its end for hidden
  std::vector<std::string> hidden;
  bool found = false;  // an entry of the name as it is: its lstat in st
  struct stat st {};
};

// The entry of folder dir whose name equals the part without regard to case, or the part
// as the host spells it. A typed part is code page 437; a host part is taken as it is.
// With last, what was found goes there too.
std::string MatchEntry(const std::string& dir, const std::string& part, bool hostPart, LastPart* last) {
  std::string name = hostPart ? part : HostName(part);
  if (name == "." || name == "..") return name;
  const std::string path = Join(dir, name);
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    if (last) {
      last->found = true;
      last->st = st;
    }
    return name;
  }
  const bool absent = errno == ENOENT;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return name;
  // The name's characters folded once; an entry's only when it can have as many.
  std::vector<char32_t> wanted(name.size());
  wanted.resize(EntryChars(name.data(), name.size(), wanted.data()));
  for (char32_t& u : wanted) u = FoldCase(u);
  std::string found = name;
  bool matched = false;
  const bool collect = last && last->wantHidden;  // then the listing is read to its end
  while (dirent* e = readdir(d)) {
    if (collect && e->d_name[0] == '.') last->hidden.push_back(e->d_name);
    if (matched) continue;
    const size_t n = std::strlen(e->d_name);  // 1 to 4 bytes a character
    if (n < wanted.size() || n > 4 * wanted.size()) continue;
    // Most names are ASCII, one character a byte, themselves when decoded.
    bool ascii = true;
    for (size_t i = 0; i < n && ascii; i++) ascii = uint8_t(e->d_name[i]) < 0x80;
    if (ascii) {
      if (n != wanted.size()) continue;
      size_t i = 0;
      while (i < n && FoldCase(char32_t(uint8_t(e->d_name[i]))) == wanted[i]) i++;
      if (i < n) continue;
      found = e->d_name;
      matched = true;
      if (!collect) break;
      continue;
    }
    char32_t chars[sizeof e->d_name];
    if (EntryChars(e->d_name, n, chars) != wanted.size()) continue;
    size_t i = 0;
    while (i < wanted.size() && FoldCase(chars[i]) == wanted[i]) i++;
    if (i == wanted.size()) {
      found = e->d_name;
      matched = true;
      if (!collect) break;
    }
  }
  closedir(d);
  if (last) {
    last->listed = collect;
    last->missing = absent && !matched;
  }
  return found;
}

std::string WorkingFolder;

// The parts of a name, "\" or "/" between them, each matched in the folder before it.
std::string Resolve(const std::string& name, bool hostPath, LastPart* last = nullptr) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '/' || (c == '\\' && !hostPath)) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  std::string path = WorkingFolder;
  if (!name.empty() && (name[0] == '/' || (name[0] == '\\' && !hostPath))) path = "/";
  size_t end = parts.size();
  while (end > 0 && parts[end - 1].empty()) end--;
  for (size_t i = 0; i < end; i++)
    if (!parts[i].empty()) path = Join(path, MatchEntry(path, parts[i], hostPath, i + 1 == end ? last : nullptr));
  return path;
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

// Writes size bytes at offset at.
bool WriteAllAt(int fd, const char* p, size_t size, off_t at, std::string& error) {
  while (size > 0) {
    ssize_t n = ::pwrite(fd, p, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? ErrorText(errno) : "nothing written";
      return false;
    }
    p += n;
    at += n;
    size -= size_t(n);
  }
  return true;
}

// Syncs fd; the data must be on the disk before the file counts as written (a device that
// cannot sync is not asked to).
bool Sync(int fd, std::string& error) {
  if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS) return true;
  error = ErrorText(errno);
  return false;
}

// Writes, syncs and closes fd.
bool FillAndClose(int fd, const std::string& bytes, std::string& error) {
  bool ok = WriteAll(fd, bytes, error) && Sync(fd, error);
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

std::string BaseOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// So that a rename survives a crash of the machine, too.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

DosFileMark MarkOf(const struct stat& st, const std::string& absolutePath) {
  DosFileMark mark;
  mark.known = true;
  mark.device = st.st_dev;
  mark.inode = st.st_ino;
  mark.size = st.st_size;
  mark.modifiedSeconds = st.st_mtim.tv_sec;
  mark.modifiedNanoseconds = st.st_mtim.tv_nsec;
  mark.path = absolutePath;
  return mark;
}

bool SameFile(const DosFileMark& mark, const struct stat& st) {
  return mark.known && mark.device == st.st_dev && mark.inode == st.st_ino && mark.size == st.st_size &&
         mark.modifiedSeconds == st.st_mtim.tv_sec && mark.modifiedNanoseconds == st.st_mtim.tv_nsec;
}

// --- Links ---

// In a folder with the sticky bit (a shared one, such as /tmp) a link is followed only when
// it is the user's or the folder owner's, as the kernel's protection of such links does:
// anyone may put a link there, pointing at anything of the user's.
bool MayFollow(const std::string& link, const struct stat& linkStat) {
  struct stat folder;
  if (stat(FolderOf(link).c_str(), &folder) != 0) return false;
  if (!(folder.st_mode & S_ISVTX)) return true;
  return linkStat.st_uid == geteuid() || linkStat.st_uid == folder.st_uid;
}

// Target made the file its links lead to. Links that lead nowhere leave target as it was
// (the link itself is then replaced). False when a link may not be followed.
bool FollowLinks(std::string& target, std::string& error) {
  std::string path = target;
  for (int depth = 0; depth < 40; depth++) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return true;  // nothing there: target stays
    if (!S_ISLNK(st.st_mode)) {
      target = path;
      return true;
    }
    if (!MayFollow(path, st)) {
      error = "a link of another user's in a shared folder";
      return false;
    }
    std::vector<char> buffer(size_t(st.st_size > 0 ? st.st_size : 255) + 256);
    ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0 || size_t(n) >= buffer.size()) {
      error = n < 0 ? ErrorText(errno) : "a link too long";
      return false;
    }
    std::string next(buffer.data(), size_t(n));
    const bool bare = path.find('/') == std::string::npos;  // a link in the working folder
    path = (!next.empty() && next[0] == '/') || bare ? next : Join(FolderOf(path), next);
  }
  error = ErrorText(ELOOP);
  return false;
}

// --- Keeping the old file ---

// The old file's copy in the trash, made once, just before its contents are replaced; taken
// out again when the save fails before it has touched them.
struct OldFileKeeper {
  bool wanted = false;   // the old file is not the one the sheet came from
  bool touched = false;  // the save has begun to write over the old contents
  bool kept = false;
  std::string target;
  TrashedCopy copy;

  void BeforeReplacing() {
    if (!wanted) return;
    wanted = false;
    const std::string path = DosAbsolutePath(target);
    std::string why;
    kept = CopyIntoTrash(path, copy, why);
    if (kept)
      std::fprintf(stderr, "plorin: saved over %s; its old contents are in the trash: %s\n", path.c_str(),
                   copy.file.c_str());
    else
      std::fprintf(stderr, "plorin: saved over %s with no copy in the trash: %s\n", path.c_str(), why.c_str());
  }
  void SaveFailed() {
    if (kept && !touched) RemoveFromTrash(copy);
    kept = false;
  }
};

// What WriteInPlace finds under the name: a plain file, a character device, or nothing yet.
enum class Found { File, Device, Nothing };

// The file as it stands, overwritten: the room for the new contents taken first without
// changing the size (so that a full disk refuses the save before the old contents are
// touched), the part past the old end written before the rest (where the room cannot be
// taken, a disk that runs full then still leaves the old contents), then the new size set
// and synced; on any failure the old size is put back. Or a new file made under the name.
// A device is opened as it always was (its driver may test the printer's state then);
// anything else without waiting, in case it has become a FIFO. The last step of the name is
// never a link (those were followed before).
DosSaveResult WriteInPlace(const std::string& target, const std::string& bytes, std::string& error,
                           Found found, OldFileKeeper& keeper) {
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
  if (found != Found::Device) flags |= O_NONBLOCK;
  if (found == Found::Nothing) flags |= O_CREAT | O_EXCL;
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
  if (!S_ISREG(st.st_mode)) return FillAndClose(fd, bytes, error) ? DosSaved : DosCannotWrite;

  const off_t oldSize = st.st_size, size = off_t(bytes.size());
  // Other errors than these: no such call here, the writes will tell.
  if (size > oldSize && fallocate(fd, FALLOC_FL_KEEP_SIZE, oldSize, size - oldSize) != 0 &&
      (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
    error = ErrorText(errno);
    ::close(fd);
    if (found == Found::Nothing) ::unlink(target.c_str());
    return DosCannotWrite;
  }
  if (found == Found::File) keeper.BeforeReplacing();
  keeper.touched = true;
  bool ok = true;
  if (size > oldSize) ok = WriteAllAt(fd, bytes.data() + oldSize, size_t(size - oldSize), oldSize, error);
  ok = ok && WriteAllAt(fd, bytes.data(), size_t(std::min(size, oldSize)), 0, error);
  if (ok && size < oldSize && ftruncate(fd, size) != 0) {
    error = ErrorText(errno);
    ok = false;
  }
  ok = ok && Sync(fd, error);
  if (!ok) {
    if (ftruncate(fd, oldSize) == 0) ::fsync(fd);
    ::close(fd);
    if (found == Found::Nothing) ::unlink(target.c_str());
    return DosCannotWrite;
  }
  if (::close(fd) != 0) {
    error = ErrorText(errno);
    return DosCannotWrite;
  }
  return DosSaved;
}

// --- Temporary files ---

constexpr time_t StrayAgeSeconds = 3600;

bool IsTemporarySuffix(const std::string& s) {
  if (s.empty() || s.size() > 16) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Temporary files of earlier saves to this target that were killed: ours when they are
// plain files of this user with no other link, and an hour old (a younger one may belong to
// a save that is running now, in another window). Anything else of such a name stays.
// The names of the target's folder that begin with a "." are those of hidden, when the
// save's own look for the name has just listed that folder; else it is listed here.
void RemoveStrays(const std::string& target, const std::vector<std::string>* hidden) {
  const std::string folder = FolderOf(target);
  const std::string start = BaseOf(DosSaveTemporaryPrefix(target));
  const time_t now = std::time(nullptr);
  auto consider = [&](const std::string& name) {
    if (name.compare(0, start.size(), start) != 0 || !IsTemporarySuffix(name.substr(start.size()))) return;
    std::string path = Join(folder, name);
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1 &&
        st.st_mtime < now - StrayAgeSeconds)
      ::unlink(path.c_str());
  };
  if (hidden) {
    for (const std::string& name : *hidden) consider(name);
    return;
  }
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) consider(e->d_name);
  closedir(d);
}

std::string UniqueSuffix() {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static unsigned counter = 0;
  unsigned char raw[6];
  if (getentropy(raw, sizeof raw) != 0) {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    unsigned long long mix = (unsigned long long)t.tv_nsec * 2654435761u ^ (unsigned long long)getpid() << 20 ^ ++counter;
    for (unsigned char& b : raw) {
      b = (unsigned char)mix;
      mix = mix * 6364136223846793005ull + 1442695040888963407ull;
      b ^= (unsigned char)(mix >> 56);
    }
  }
  std::string s;
  for (unsigned char b : raw) s += letters[b % 62];
  return s;
}

// Makes a new file under a name that no other entry has: prefix and a random part.
int CreateUnique(const std::string& prefix, mode_t mode, std::string& path) {
  for (int attempt = 0; attempt < 100; attempt++) {
    path = prefix + UniqueSuffix();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;  // errno EEXIST
}

// The outcome of a replacement; InPlace when the folder or the old file's owner rules it out.
enum class Replaced { Done, InPlace, CannotCreate, CannotWrite };

// A new file beside the target, given the old file's owner and mode (old is null for a new
// name), renamed into the target's place once all of it is written.
Replaced ReplaceByRename(const std::string& target, const struct stat* old, const std::string& bytes,
                         std::string& error, OldFileKeeper& keeper, const std::vector<std::string>* hidden) {
  RemoveStrays(target, hidden);
  std::string temporary;
  int fd = CreateUnique(DosSaveTemporaryPrefix(target), old ? 0600 : 0666, temporary);
  if (fd < 0) {
    int err = errno;
    error = ErrorText(err);
    // A folder we may not write in, or every name taken by something not ours.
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
  if (old) keeper.BeforeReplacing();
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    int err = errno;
    error = ErrorText(err);
    ::unlink(temporary.c_str());
    // A file mounted onto the name, another file system, a folder that takes no rename
    // (some network folders): the file may still be written where it is.
    if (err == EXDEV || err == EBUSY || err == EPERM || err == EACCES) return Replaced::InPlace;
    return Replaced::CannotCreate;
  }
  SyncFolder(FolderOf(target));
  return Replaced::Done;
}

}  // namespace

void DosSetWorkingFolder(const std::string& hostFolder) { WorkingFolder = hostFolder; }

const std::string& DosWorkingFolder() { return WorkingFolder; }

std::string DosResolveName(const std::string& name) { return Resolve(name, false); }

std::string DosResolveHostPath(const std::string& path) { return Resolve(path, true); }

std::string DosAbsolutePath(const std::string& hostPath) {
  if (!hostPath.empty() && hostPath[0] == '/') return hostPath;
  char* here = getcwd(nullptr, 0);
  if (!here) return hostPath;
  std::string path = Join(here, hostPath);
  std::free(here);
  return path;
}

std::string DosFolderOf(const std::string& hostPath) { return FolderOf(hostPath); }

namespace {

bool OpenResolved(const std::string& path, DosFile& file, std::string& error) {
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
  file.path = path;
  file.opened = MarkOf(st, "");
  return true;
}

// A name whose look found no entry is not opened: the open could only fail as the look did.
bool OpenLookedUp(const std::string& path, const LastPart& last, DosFile& file, std::string& error) {
  if (last.missing) {
    error = ErrorText(ENOENT);
    return false;
  }
  return OpenResolved(path, file, error);
}

}  // namespace

bool DosOpen(const std::string& name, DosFile& file, std::string& error) {
  HostBeforeFileAccess();
  LastPart last;
  const std::string path = Resolve(name, false, &last);
  return OpenLookedUp(path, last, file, error);
}

bool DosOpenHostPath(const std::string& path, DosFile& file, std::string& error) {
  HostBeforeFileAccess();
  LastPart last;
  const std::string resolved = Resolve(path, true, &last);
  return OpenLookedUp(resolved, last, file, error);
}

DosFileMark DosMarkOf(const DosFile& file) {
  if (file.fd < 0 || !file.opened.known) return {};
  DosFileMark mark = file.opened;
  mark.path = DosAbsolutePath(file.path);
  return mark;
}

long DosRead(DosFile& file, void* buffer, size_t size) {
  HostBeforeFileAccess();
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

std::string DosSaveTemporaryPrefix(const std::string& target) {
  size_t slash = target.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.size() > 200) base.resize(200);  // room for the marks within a name's 255 bytes
  return folder + "." + base + ".~plorin-";
}

namespace {

DosSaveResult SaveResolved(const std::string& name, const LastPart& last, const std::string& bytes,
                           std::string& error, OldFileKeeper& keeper, DosFileMark* sheet) {
  std::string target = name;
  struct stat st;
  bool exists = false;
  // Where the look found no entry there is no link to follow and nothing to look at; where
  // it found one that is no link, that is what stat tells of it.
  if (last.found && !S_ISLNK(last.st.st_mode)) {
    st = last.st;
    exists = true;
  } else if (!last.missing) {
    if (!FollowLinks(target, error)) return DosCannotCreate;
    exists = stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
      error = ErrorText(errno);
      return DosCannotCreate;
    }
  }
  // The look's listing of the folder, when it had one and no link led elsewhere.
  const std::vector<std::string>* hidden = last.listed && target == name ? &last.hidden : nullptr;
  keeper.target = target;
  if (exists) {
    if (S_ISCHR(st.st_mode)) return WriteInPlace(target, bytes, error, Found::Device, keeper);
    if (!S_ISREG(st.st_mode)) {
      error = S_ISDIR(st.st_mode) ? "is a folder" : "not a plain file";
      return DosCannotCreate;
    }
    if (access(target.c_str(), W_OK) != 0) {  // a read-only file is not replaced behind its back
      error = ErrorText(errno);
      return DosCannotCreate;
    }
    keeper.wanted = sheet && !SameFile(*sheet, st);
    if (st.st_nlink > 1) return WriteInPlace(target, bytes, error, Found::File, keeper);
  }
  switch (ReplaceByRename(target, exists ? &st : nullptr, bytes, error, keeper, hidden)) {
    case Replaced::Done:
      return DosSaved;
    case Replaced::InPlace:
      return WriteInPlace(target, bytes, error, exists ? Found::File : Found::Nothing, keeper);
    case Replaced::CannotWrite:
      return DosCannotWrite;
    case Replaced::CannotCreate:
      break;
  }
  return DosCannotCreate;
}

}  // namespace

DosSaveResult DosSaveWhole(const std::string& name, const std::string& bytes, std::string& error,
                           DosFileMark* sheet) {
  HostBeforeFileAccess();
  LastPart last;
  last.wantHidden = true;  // for the stray temporary files of earlier saves
  const std::string resolved = Resolve(name, false, &last);
  OldFileKeeper keeper;
  DosSaveResult result = SaveResolved(resolved, last, bytes, error, keeper, sheet);
  if (result != DosSaved) {
    keeper.SaveFailed();
  } else if (sheet) {
    struct stat st;
    *sheet = stat(resolved.c_str(), &st) == 0 ? MarkOf(st, DosAbsolutePath(resolved)) : DosFileMark{};
  }
  return result;
}
