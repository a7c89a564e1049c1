// DOS-style files on the host's file system. Names are the user's: matched without regard
// to case against existing files and folders, with "\" or "/" between folders; a new file
// gets the name as typed. Every failure is returned, never fatal.
#pragma once
#include <cstddef>
#include <string>

struct DosFile {
  int fd = -1;
};

// The host path that a DOS name refers to (existing entries matched without regard to case).
std::string DosResolveName(const std::string& name);

bool DosCreate(const std::string& name, DosFile& file, std::string& error);
bool DosOpen(const std::string& name, DosFile& file, std::string& error);
// Reads up to size bytes; returns the count read (0 at the end), -1 on error.
long DosRead(DosFile& file, void* buffer, size_t size);
bool DosWrite(DosFile& file, const void* data, size_t size, std::string& error);
bool DosClose(DosFile& file, std::string& error);
bool DosRename(const std::string& from, const std::string& to, std::string& error);
bool DosDelete(const std::string& name);

// Where a save under name should go: the host path (a link followed to the file it names),
// and whether a new file may take its place by renaming. False for an existing entry that
// is no plain file we may write (a device, a read-only file): that one is written in place.
bool DosReplaceable(const std::string& name, std::string& target);
