// DOS-style files on the host's file system. Names typed by the user are code page 437: on
// the host they are UTF-8 (plain ASCII names are unchanged), matched without regard to case
// (accented letters too) against existing files and folders, with "\" or "/" between
// folders; a new file gets the name as typed. Paths from outside the program (the command
// line, a file manager) are the host's own, taken as they are. Relative names are found in
// the working folder. No call ever waits on a name that is not a plain file (a FIFO, a
// device that does not answer). Every failure is returned, never fatal.
#pragma once
#include <cstddef>
#include <string>

// Which file on the host a sheet was last retrieved from or saved to: its identity and
// state then (so that a file changed since by someone else counts as another), and the
// absolute path it was reached by.
struct DosFileMark {
  bool known = false;
  unsigned long long device = 0, inode = 0;
  long long size = 0, modifiedSeconds = 0;
  long modifiedNanoseconds = 0;
  std::string path;
};

struct DosFile {
  int fd = -1;
  std::string path;  // the host path it was opened under
  DosFileMark opened;  // its identity and state when it was opened (no path)
};

// The folder relative names are found in; "" (the start) is the process's own.
void DosSetWorkingFolder(const std::string& hostFolder);
const std::string& DosWorkingFolder();

// The host path that a typed DOS name refers to (existing entries matched without regard
// to case).
std::string DosResolveName(const std::string& name);
// The same for a host path from outside: its bytes as they are; a part that does not exist
// is matched without regard to case, as a typed one.
std::string DosResolveHostPath(const std::string& path);
// A host path made absolute (the process's folder before a relative one).
std::string DosAbsolutePath(const std::string& hostPath);
// The folder part of a host path ("." for a bare name).
std::string DosFolderOf(const std::string& hostPath);

// Opens a plain file for reading; anything else (a folder, a FIFO, a device) is refused.
bool DosOpen(const std::string& name, DosFile& file, std::string& error);
bool DosOpenHostPath(const std::string& path, DosFile& file, std::string& error);
// The mark of a file opened by DosOpen.
DosFileMark DosMarkOf(const DosFile& file);
// Reads up to size bytes; returns the count read (0 at the end), -1 on error.
long DosRead(DosFile& file, void* buffer, size_t size);
bool DosClose(DosFile& file, std::string& error);

enum DosSaveResult {
  DosSaved,
  DosCannotCreate,  // no file could be made or opened under the name
  DosCannotWrite,   // the contents did not all reach the disk
};

// Puts bytes under name as the whole contents of the file, a link followed to the file it
// names (in a shared folder with the sticky bit only a link of the user's or of the folder's
// owner, as the kernel does). An existing plain file is replaced by a new one written beside
// it under a name of its own, with the old one's mode and owner, and renamed into its place
// once all of it is on the disk; so a failed or interrupted save leaves the old file whole.
// The file is written in place instead when its folder takes no new file, when its owner
// cannot be kept, when the rename is refused (a file mounted there, some network folders),
// and when it has other hard links (which then see the new contents); room for the new
// contents is taken first and any failure puts the old size back. A character device is
// written in place; a folder, FIFO, socket or block device is refused, as is a file we may
// not write.
//
// With sheet given: an existing plain file that is not the one *sheet marks is copied into
// the desktop's trash before it is replaced (standard error says where), or replaced as it
// is when no trash can be had; after a save *sheet marks the file written.
DosSaveResult DosSaveWhole(const std::string& name, const std::string& bytes, std::string& error,
                           DosFileMark* sheet = nullptr);

// The start of the names of the files that a save to target writes before renaming them:
// in target's folder, hidden, the program's own. What follows is unique to each save. A
// stray one that a killed save left behind is removed by a later save to the same target
// once it is an hour old, when it is a plain file of the user's with no other link.
std::string DosSaveTemporaryPrefix(const std::string& target);
