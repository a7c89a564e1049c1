// plorin-headless [OPTION]... SCRIPT [FILE]
// Runs the program on a virtual clock, driven by an event script.
#include <cstdio>
#include <cstring>

#include "core/startup.h"
#include "platform/command_line.h"
#include "platform/headless/headless_host.h"
#include "platform/printer_port.h"

namespace {

CommandLineForm Form() {
  CommandLineForm form{"plorin-headless", "SCRIPT [FILE]", 1, 2,
                       "Runs PLORIN without a window, driven by the event script SCRIPT, on a virtual\n"
                       "clock; FILE is retrieved once the working screen is shown.",
                       PrinterOptions("where printouts go: a raw file (appended), FILE.pdf, or lp; "
                                      "default: nowhere"),
                       "The script has one command per line: move X Y, down B..., up B..., click B...,\n"
                       "key K..., type TEXT, burst K..., wait MS, snap FILE.png, title FILE, close; and for\n"
                       "the clue panel: panel FILE (its content as text), panelsnap FILE.png [W H],\n"
                       "clue across|down N.\n"
                       "Exit status: the program's (0, or 1 after a start-up abort), 2 for a bad\n"
                       "command line or script, 3 when the script ends with the program still running.\n"
                       "See plorin-headless(6).\n"};
  form.options.push_back({"--sound-log", "FILE", "write one line per tone: start ms, Hz, duration ms"});
  form.options.push_back({"--no-graphics", "", "graphics initialisation fails"});
  form.options.push_back({"--no-mouse", "", "the mouse driver is missing"});
  form.options.push_back({"--pace", "MS", "virtual time between two steps (default 30)"});
  return form;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLineForm form = Form();
  ParsedCommandLine line = ParseCommandLine(form, argc, argv);
  if (!line.run) return line.status;
  HeadlessOptions options;
  for (const CommandLineItem& item : line.options) {
    int status = 0;
    if (!ApplyPrinterOption(form, item, status)) return status;
    if (item.name == "--sound-log") {
      options.soundLog = item.value;
    } else if (item.name == "--no-graphics") {
      options.noGraphics = true;
    } else if (item.name == "--no-mouse") {
      options.noMouse = true;
    } else if (item.name == "--pace") {
      if (!ParsePace(item.value, options.paceMs)) {
        std::fprintf(stderr, "plorin-headless: --pace takes milliseconds, 0 to 100000: \"%s\"\n",
                     item.value.c_str());
        return 2;
      }
    }
  }
  const std::string& scriptName = line.operands[0];
  std::string text, error;
  if (!ReadScript(scriptName, text, error)) {
    std::fprintf(stderr, "plorin-headless: cannot read %s: %s\n", scriptName.c_str(), error.c_str());
    return 2;
  }
  if (!CheckScript(text, error)) {
    std::fprintf(stderr, "plorin-headless: %s: %s\n", scriptName.c_str(), error.c_str());
    return 2;
  }
  ResetPc();
  StartupPuzzleName = line.operands.size() > 1 ? line.operands[1] : "";
  HeadlessHost host(std::move(text), options);
  if (host.SoundLogFailed()) {
    std::fprintf(stderr, "plorin-headless: cannot write the sound log %s: %s\n",
                 options.soundLog.c_str(), host.soundLogError.c_str());
    return 2;
  }
  const int status = RunPlorinOn(host);
  if (!host.FlushSoundLog()) {
    std::fprintf(stderr, "plorin-headless: cannot write the sound log %s: %s\n",
                 options.soundLog.c_str(), host.soundLogError.c_str());
    return 2;
  }
  return status;
}
