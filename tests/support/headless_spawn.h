// plorin-headless started by hand, for the runs RunHeadless cannot make: in a working
// folder of the test's choosing (one that may take no file), with a changed environment,
// and without waiting for the end (so that the test may kill it).
#pragma once
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

struct HeadlessSpawn {
  std::string workingFolder;  // the program's working folder
  std::string outFolder;      // where script.txt, sound.log, stdout.txt and stderr.txt go
  std::string script;         // the script's text
  std::vector<std::string> options;
  // Environment changes: (name, value); a value of nullptr removes the variable.
  std::vector<std::pair<std::string, const char*>> environment;
};

// Starts the run; the process id, or -1.
pid_t StartHeadless(const HeadlessSpawn& spawn);
// Waits for the process: its exit status, or 128 + the signal that ended it.
int WaitForHeadless(pid_t pid);
