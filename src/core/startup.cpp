#include "core/startup.h"
// PENDING: to be written.
int PlorinProgram() { return 0; }
