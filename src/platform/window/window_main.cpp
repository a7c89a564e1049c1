// plorin: the program in a window.
#define SDL_MAIN_HANDLED
#include <cstdio>
#include <cstring>
#include <string>

#include "core/startup.h"
#include "platform/host.h"
#include "platform/pc.h"
#include "platform/printer_port.h"
#include "platform/window/window_host.h"

namespace {

const char Usage[] = "usage: plorin [--printer DEST]\n";

// Options; false on anything unknown.
bool ParseOptions(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (arg == "--printer" && i + 1 < argc) {
      PrinterDestination = argv[++i];
    } else if (arg.rfind("--printer=", 0) == 0) {
      PrinterDestination = arg.substr(std::strlen("--printer="));
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  PrinterDestination = "lp";
  if (!ParseOptions(argc, argv)) {
    std::fputs(Usage, stderr);
    return 2;
  }
  ResetPc();
  int status;
  {
    WindowHost host;
    TheHost = &host;
    try {
      status = PlorinProgram();
    } catch (const ProgramHalt& h) {
      status = h.status;
    }
    std::fflush(stdout);
    TheHost = nullptr;
  }
  return status;
}
