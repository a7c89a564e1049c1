// The program: start-up, the working life in the main loop, and shutdown.
#pragma once

// Runs the whole program on the current host; gives the exit status.
int PlorinProgram();
