#include "platform/command_line.h"

#include <algorithm>
#include <cstdio>

#include "platform/printer_port.h"
#include "version.h"

namespace {

const CommandLineOption HelpOption{"--help", "", "show this help and exit"};
const CommandLineOption VersionOption{"--version", "", "show the version and exit"};

const CommandLineOption* FindOption(const CommandLineSpec& spec, const std::string& name) {
  for (const CommandLineOption& o : spec.options)
    if (o.name == name) return &o;
  if (name == HelpOption.name) return &HelpOption;
  if (name == VersionOption.name) return &VersionOption;
  return nullptr;
}

std::string OptionText(const CommandLineOption& o) {
  return o.valueName.empty() ? o.name : o.name + " " + o.valueName;
}

void PrintHelp(const CommandLineSpec& spec) {
  std::string text = UsageLine(spec) + spec.summary + "\n\nOptions:\n";
  std::vector<CommandLineOption> all = spec.options;
  all.push_back(HelpOption);
  all.push_back(VersionOption);
  size_t width = 0;
  for (const CommandLineOption& o : all) width = std::max(width, OptionText(o).size());
  for (const CommandLineOption& o : all) {
    std::string left = OptionText(o);
    text += "  " + left + std::string(width - left.size() + 2, ' ') + o.help + "\n";
  }
  if (!spec.more.empty()) text += "\n" + spec.more;
  std::fputs(text.c_str(), stdout);
}

ParsedCommandLine Stop(int status) { return {false, status, {}, {}}; }

}  // namespace

std::string UsageLine(const CommandLineSpec& spec) {
  return "usage: " + spec.program + " [OPTION]... " + spec.operands + "\n";
}

int CommandLineError(const CommandLineSpec& spec, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n%sTry '%s --help' for more information.\n", spec.program.c_str(),
               message.c_str(), UsageLine(spec).c_str(), spec.program.c_str());
  return 2;
}

ParsedCommandLine ParseCommandLine(const CommandLineSpec& spec, int argc, char** argv) {
  ParsedCommandLine parsed{true, 0, {}, {}};
  bool optionsEnded = false;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    size_t equals = arg.find('=');
    std::string name = arg.substr(0, equals);
    const CommandLineOption* option = arg.rfind("--", 0) == 0 ? FindOption(spec, name) : nullptr;
    if (!option) return Stop(CommandLineError(spec, "unknown option '" + name + "'"));
    CommandLineItem item{name, ""};
    if (option->valueName.empty()) {
      if (equals != std::string::npos)
        return Stop(CommandLineError(spec, "option '" + name + "' takes no value"));
    } else if (equals != std::string::npos) {
      item.value = arg.substr(equals + 1);
    } else if (i + 1 < argc) {
      item.value = argv[++i];
    } else {
      return Stop(CommandLineError(spec, "option '" + name + "' needs a value (" + option->valueName + ")"));
    }
    if (name == HelpOption.name) {
      PrintHelp(spec);
      return Stop(0);
    }
    if (name == VersionOption.name) {
      std::printf("%s %s\n", spec.program.c_str(), PLORIN_VERSION);
      return Stop(0);
    }
    parsed.options.push_back(item);
  }
  int count = int(parsed.operands.size());
  if (count < spec.minOperands) return Stop(CommandLineError(spec, "missing " + spec.operands.substr(0, spec.operands.find(' '))));
  if (count > spec.maxOperands)
    return Stop(CommandLineError(spec, "unexpected argument '" + parsed.operands[spec.maxOperands] + "'"));
  return parsed;
}

std::vector<CommandLineOption> PrinterOptions(const std::string& destinationHelp) {
  return {{"--printer", "DEST", destinationHelp},
          {"--printer-init", "MODEL", "set a raw printer up before each printout; MODEL: epson"}};
}

bool ApplyPrinterOption(const CommandLineSpec& spec, const CommandLineItem& item, int& status) {
  if (item.name == "--printer") {
    PrinterDestination = item.value;
  } else if (item.name == "--printer-init") {
    if (!PrinterInitFor(item.value, PrinterInitBytes)) {
      status = CommandLineError(spec, "unknown printer model '" + item.value + "' for --printer-init (known: epson)");
      return false;
    }
  }
  return true;
}
