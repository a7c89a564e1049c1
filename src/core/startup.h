// The program: start-up, the working life in the main loop, and shutdown.
#pragma once

#include <string>

// A puzzle file named by the host before the start (a file opened from outside the program):
// retrieved, as the Retrieve command would, once the working screen is shown. "" for none.
extern std::string StartupPuzzleName;

// Runs the whole program on the current host; gives the exit status.
int PlorinProgram();

struct Host;
// Runs the whole program on host, made the current host for the run; gives the exit status,
// also that of a halt from anywhere.
int RunPlorinOn(Host& host);
