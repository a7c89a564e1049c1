// The raw printout with and without the printer set-up of --printer-init: the set-up bytes
// go before each printout and nowhere else; without the option the bytes are the plain ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "working_script.h"

namespace {

// The printout of the empty 5 x 5 diagram.
std::string EmptyFiveByFive() {
  const std::string bar = "\xB3", cell = "   " + bar, underline = std::string(21, '_');
  std::string row = bar;
  for (int column = 1; column <= 5; ++column) row += cell;
  std::string bytes = "\r\n" + underline + "\r\n";
  for (int r = 1; r <= 5; ++r) bytes += row + "\r\n" + row + "\r" + underline + "\r\n";
  return bytes;
}

const std::string EpsonSetUp = "\x1B@\x1Bt\x01\x1B" "6\x1BM";

struct InitCase {
  const char* name;
  std::vector<std::string> options;  // besides --printer out.prn
  int printouts;
  std::string expected;
};

void PrintTo(const InitCase& c, std::ostream* os) { *os << c.name; }

const std::string Job = EmptyFiveByFive();

const InitCase Cases[] = {
    {"PlainOnce", {}, 1, Job},
    {"PlainTwice", {}, 2, Job + Job},
    {"EpsonOnce", {"--printer-init", "epson"}, 1, EpsonSetUp + Job},
    {"EpsonBeforeEachPrintout", {"--printer-init", "epson"}, 2, EpsonSetUp + Job + EpsonSetUp + Job},
    {"EpsonWithEquals", {"--printer-init=epson"}, 1, EpsonSetUp + Job},
    {"EpsonNoPrintoutNoBytes", {"--printer-init", "epson"}, 0, ""},
};

class PrinterInit : public ::testing::TestWithParam<InitCase> {};

TEST_P(PrinterInit, RawBytes) {
  const InitCase& c = GetParam();
  std::string script = "key y\nkey Del Del\ntype 5\nkey Enter\nkey Del Del\ntype 5\nkey Enter\nkey x\n";
  for (int i = 0; i < c.printouts; ++i) script += "move 500 300\nkey m\n";
  std::vector<std::string> options = {"--printer", "out.prn"};
  options.insert(options.end(), c.options.begin(), c.options.end());
  HeadlessRun run = RunHeadless(script + QuitYes, options);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(run.path("out.prn")), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrinterInit, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
