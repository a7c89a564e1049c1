// Printing through a real spooler: a CUPS scheduler of the test's own with a cups-pdf queue
// as its default destination; the printout must come out of cups-pdf as a PDF file, in the
// test's own output folder and named after the job the scheduler gave it (whatever earlier
// printouts lie in the user's own cups-pdf folder).
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "devices/printed_puzzle.h"
#include "platform/printer_port.h"
#include "puzzle/puzzle_grid.h"
#include "support/headless_run.h"

namespace {

const std::string SetupScript = std::string(PLORIN_FIXTURES) + "/../../scripts/cups_test_setup.sh";
constexpr int WaitLimitSeconds = 60;

int RunScript(const std::string& arguments) {
  int status = std::system(("bash " + SetupScript + " " + arguments).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) names.insert(entry->d_name);
    closedir(dir);
  }
  return names;
}

// The scheduler lives as long as this object.
struct OwnScheduler {
  std::string dir;
  bool started = false;
  OwnScheduler() {
    char pattern[] = "/tmp/plorin-cups-XXXXXX";
    dir = mkdtemp(pattern);
    started = RunScript("start " + dir) == 0;
    setenv("CUPS_SERVER", (dir + "/cups.sock").c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
  }
  ~OwnScheduler() {
    unsetenv("CUPS_SERVER");
    RunScript("stop " + dir);
    std::system(("rm -rf " + dir).c_str());
  }
  std::string Log() const { return ReadFile(dir + "/log/error_log"); }
  // Where its cups-pdf writes the printouts.
  std::string PdfFolder() const { return dir + "/pdf"; }
};

// The ids of the jobs the scheduler has had on the queue (it keeps the finished ones).
std::vector<int> JobIds() {
  std::vector<int> ids;
  FILE* lpstat = popen("LC_ALL=C lpstat -W all -o PLORIN_TEST 2>/dev/null", "r");
  if (!lpstat) return ids;
  const std::string label = "PLORIN_TEST-";
  char line[512];
  while (fgets(line, sizeof line, lpstat))
    if (std::string(line).rfind(label, 0) == 0) ids.push_back(std::atoi(line + label.size()));
  pclose(lpstat);
  return ids;
}

TEST(CupsPrint, PrintoutArrivesFromTheDefaultQueue) {
  int installed = RunScript("install");
  if (installed == 2) GTEST_SKIP() << "needs root: to install cups and printer-driver-cups-pdf, and for cups-pdf's backend";
  ASSERT_EQ(installed, 0) << "installing cups and printer-driver-cups-pdf failed";

  OwnScheduler scheduler;
  ASSERT_TRUE(scheduler.started) << "the scheduler did not start";
  std::string folder = scheduler.PdfFolder();

  ResetGrid();
  PuzzleGrid.Across = 5;
  PuzzleGrid.Down = 5;
  PuzzleGrid.Numbers[1][1] = 1;
  PuzzleGrid.Letters[1][1] = 'Q';
  PuzzleGrid.Letters[2][2] = FillCode;
  PrinterDestination = "lp";
  PrinterOpen();
  PrinterWrite(PrintedPuzzleBytes());
  PrintReport report = PrinterEndJob();
  PrinterDestination = "";
  EXPECT_TRUE(report.ok) << report.message;
  EXPECT_EQ(report.message, "Sent to PLORIN_TEST");
  EXPECT_TRUE(FilesIn(".").count("PLORIN-1.pdf") == 0) << "went to the spooler, not to a file";

  std::vector<int> jobs = JobIds();
  ASSERT_EQ(jobs.size(), 1u) << "one job on the queue";
  const std::string ending = "job_" + std::to_string(jobs[0]) + ".pdf";

  // cups-pdf writes the file once the job has passed its filters.
  std::string arrived;
  for (int tenth = 0; tenth < WaitLimitSeconds * 10 && arrived.empty(); ++tenth) {
    for (const std::string& name : FilesIn(folder))
      if (name.find("PLORIN") != std::string::npos && name.size() > ending.size() &&
          name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
        arrived = name;
    if (arrived.empty()) {
      timespec pause{0, 100 * 1000000};
      nanosleep(&pause, nullptr);
    }
  }
  ASSERT_FALSE(arrived.empty()) << "no PDF arrived in " << folder << "\n" << scheduler.Log();
  std::string pdf;
  for (int tenth = 0; tenth < WaitLimitSeconds * 10; ++tenth) {  // until cups-pdf has finished it
    pdf = ReadFile(folder + "/" + arrived);
    if (pdf.find("%%EOF") != std::string::npos) break;
    timespec pause{0, 100 * 1000000};
    nanosleep(&pause, nullptr);
  }
  EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

}  // namespace
