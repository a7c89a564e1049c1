// plorin-headless SCRIPT [--printer FILE] [--sound-log FILE] [--no-graphics] [--no-mouse]
//                        [--pace MS]
// Runs the program on a virtual clock, driven by an event script.
#include <cstdio>
#include <cstring>

#include "core/startup.h"
#include "platform/headless/headless_host.h"
#include "platform/printer_port.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: plorin-headless SCRIPT [--printer FILE] [--sound-log FILE] "
               "[--no-graphics] [--no-mouse] [--pace MS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  HeadlessOptions options;
  std::string scriptName;
  std::string printer;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (a == "--printer") {
      if (!value(printer)) return Usage();
    } else if (a == "--sound-log") {
      if (!value(options.soundLog)) return Usage();
    } else if (a == "--no-graphics") {
      options.noGraphics = true;
    } else if (a == "--no-mouse") {
      options.noMouse = true;
    } else if (a == "--pace") {
      std::string ms;
      if (!value(ms)) return Usage();
      if (!ParsePace(ms, options.paceMs)) {
        std::fprintf(stderr, "plorin-headless: --pace takes milliseconds, 0 to 100000: \"%s\"\n",
                     ms.c_str());
        return 2;
      }
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else if (scriptName.empty()) {
      scriptName = a;
    } else {
      return Usage();
    }
  }
  if (scriptName.empty()) return Usage();
  std::string text, error;
  if (!ReadScript(scriptName, text, error)) {
    std::fprintf(stderr, "plorin-headless: cannot read %s: %s\n", scriptName.c_str(), error.c_str());
    return 2;
  }
  std::vector<ScriptStep> steps;
  if (!ParseScript(text, steps, error)) {
    std::fprintf(stderr, "plorin-headless: %s: %s\n", scriptName.c_str(), error.c_str());
    return 2;
  }
  ResetPc();
  PrinterDestination = printer;
  HeadlessHost host(std::move(steps), options);
  if (host.SoundLogFailed()) {
    std::fprintf(stderr, "plorin-headless: cannot write the sound log %s: %s\n",
                 options.soundLog.c_str(), host.soundLogError.c_str());
    return 2;
  }
  TheHost = &host;
  int status;
  try {
    status = PlorinProgram();
  } catch (const ProgramHalt& halt) {
    status = halt.status;
  }
  TheHost = nullptr;
  std::fflush(stdout);
  return status;
}
