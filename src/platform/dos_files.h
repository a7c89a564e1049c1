// DOS-style files on the host's file system. Names are the user's, in code page 437: on the
// host they are UTF-8 (plain ASCII names are unchanged), matched without regard to case
// (accented letters too) against existing files and folders, with "\" or "/" between
// folders; a new file gets the name as typed. No call ever waits on a name that is not a
// plain file (a FIFO, a device that does not answer). Every failure is returned, never fatal.
#pragma once
#include <cstddef>
#include <string>

struct DosFile {
  int fd = -1;
};

// The host path that a DOS name refers to (existing entries matched without regard to case).
std::string DosResolveName(const std::string& name);

// Opens a plain file for reading; anything else (a folder, a FIFO, a device) is refused.
bool DosOpen(const std::string& name, DosFile& file, std::string& error);
// Reads up to size bytes; returns the count read (0 at the end), -1 on error.
long DosRead(DosFile& file, void* buffer, size_t size);
bool DosClose(DosFile& file, std::string& error);

enum DosSaveResult {
  DosSaved,
  DosCannotCreate,  // no file could be made or opened under the name
  DosCannotWrite,   // the contents did not all reach the disk
};

// Puts bytes under name as the whole contents of the file, a link followed to the file it
// names. An existing plain file is replaced by a new one written beside it, with the old
// one's mode and owner, and renamed into its place once all of it is on the disk; so a
// failed or interrupted save leaves the old file whole. The file is written in place
// instead when its folder takes no new file, when its owner cannot be kept, and when it
// has other hard links (which then see the new contents). A character device is written in
// place; a folder, FIFO, socket or block device is refused, as is a file we may not write.
DosSaveResult DosSaveWhole(const std::string& name, const std::string& bytes, std::string& error);

// The host path of the file that a save to target writes before renaming it: in target's
// folder, a hidden name of the program's own. A stray one that a killed save left behind is
// removed by the next save to the same target.
std::string DosSaveTemporaryPath(const std::string& target);
