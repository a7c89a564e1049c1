// The printer port's destinations: raw bytes to a file, a rendered PDF file, the spooler
// (stood in for by small lp and lpstat scripts), and a PDF saved where there is no spooler.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/printer_port.h"
#include "support/headless_run.h"
#include "support/locked_folder.h"

namespace {

const std::string Job = "\r\n_________\r\n\xB3\x1BS0  1\x1BT\xB3\xB2\xB2\xB2\xB3\r\n";

struct PrinterPort : testing::Test {
  std::string dir, oldCwd, oldPath;
  void SetUp() override {
    char pattern[] = "/tmp/plorin-port-XXXXXX";
    dir = mkdtemp(pattern);
    char cwd[4096];
    oldCwd = getcwd(cwd, sizeof cwd);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    oldPath = std::getenv("PATH");
  }
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    PrinterDestination = "";
    PrinterOpen();
    ASSERT_EQ(chdir(oldCwd.c_str()), 0);
    std::system(("rm -rf " + dir).c_str());
  }
  PrintReport Print(const std::string& destination, const std::string& bytes = Job) {
    PrinterDestination = destination;
    PrinterWrite(bytes);
    return PrinterEndJob();
  }
  // A folder of stand-ins for the spooler's programs, the only folder on PATH.
  void FakeSpooler(const std::string& lpstatRunning, const std::string& lpstatDefault, const std::string& lpBody) {
    std::string bin = dir + "/bin";
    mkdir(bin.c_str(), 0755);
    WriteScript(bin + "/lpstat", "case \"$1\" in -r) echo '" + lpstatRunning + "';; -d) echo '" + lpstatDefault +
                                     "';; esac\n");
    WriteScript(bin + "/lp", lpBody);
    setenv("PATH", bin.c_str(), 1);
  }
  static void WriteScript(const std::string& file, const std::string& body) {
    std::ofstream(file) << "#!/bin/sh\n" << body;
    chmod(file.c_str(), 0755);
  }
  bool Exists(const std::string& name) const { return access((dir + "/" + name).c_str(), F_OK) == 0; }
};

TEST_F(PrinterPort, NoDestinationDiscardsTheBytes) {
  PrintReport report = Print("");
  EXPECT_TRUE(report.ok);
  EXPECT_EQ(report.message, "");
}

TEST_F(PrinterPort, RawFileReceivesTheBytesUnchangedJobAfterJob) {
  PrinterDestination = "out.prn";
  PrinterOpen();
  PrintReport first = Print("out.prn");
  PrintReport second = Print("out.prn", "\x80\x9F\r\n");
  EXPECT_TRUE(first.ok && second.ok);
  EXPECT_EQ(first.message, "") << "raw bytes need no report";
  EXPECT_EQ(ReadFile("out.prn"), Job + "\x80\x9F\r\n");
}

TEST_F(PrinterPort, RawFileKeepsWhatWasThereBefore) {
  std::ofstream("old.prn") << "before";
  Print("old.prn");
  EXPECT_EQ(ReadFile("old.prn"), "before" + Job);
}

TEST_F(PrinterPort, UnwritableRawDestinationFailsEachJobWithoutStoppingTheNext) {
  PrinterDestination = "no-such-dir/x.prn";
  PrinterOpen();
  PrintReport report = Print("no-such-dir/x.prn");
  EXPECT_FALSE(report.ok);
  EXPECT_EQ(report.message, "Printer not ready.");
  EXPECT_FALSE(Print("no-such-dir/x.prn").ok) << "tried again, failed again";
  mkdir("no-such-dir", 0755);
  EXPECT_TRUE(Print("no-such-dir/x.prn").ok) << "the folder is there now";
  EXPECT_EQ(ReadFile("no-such-dir/x.prn"), Job);
}

TEST_F(PrinterPort, MissingDeviceIsNotCreated) {
  PrintReport report = Print("/dev/plorin-no-such-printer");
  EXPECT_FALSE(report.ok);
  EXPECT_NE(access("/dev/plorin-no-such-printer", F_OK), 0);
}

TEST_F(PrinterPort, PdfFileDestinationGetsTheRenderedPage) {
  for (const char* name : {"puzzle.pdf", "PUZZLE2.PDF"}) {
    PrintReport report = Print(dir + "/" + name);
    EXPECT_TRUE(report.ok) << name;
    EXPECT_EQ(report.message, std::string("Saved ") + name);
    EXPECT_EQ(ReadFile(name).compare(0, 5, "%PDF-"), 0) << name;
  }
}

TEST_F(PrinterPort, UnwritablePdfFileFails) {
  PrintReport report = Print("/nonexistent/x.pdf");
  EXPECT_FALSE(report.ok);
  EXPECT_EQ(report.message, "Cannot write file.");
}

TEST_F(PrinterPort, WithoutSpoolerEachJobIsSavedUnderANewName) {
  setenv("PATH", (dir + "/empty").c_str(), 1);  // no lp to be found
  std::ofstream("PLORIN-2.pdf") << "someone else's";
  EXPECT_EQ(Print("lp").message, "No printer\x1APLORIN-1.pdf");
  EXPECT_EQ(Print("lp").message, "No printer\x1APLORIN-3.pdf");
  EXPECT_EQ(ReadFile("PLORIN-2.pdf"), "someone else's");
  EXPECT_EQ(ReadFile("PLORIN-1.pdf").compare(0, 5, "%PDF-"), 0);
  EXPECT_EQ(ReadFile("PLORIN-3.pdf").compare(0, 5, "%PDF-"), 0);
}

TEST_F(PrinterPort, SchedulerNotRunningOrNoDefaultQueueSavesThePdf) {
  FakeSpooler("scheduler is not running", "system default destination: Q", "exit 0\n");
  EXPECT_EQ(Print("lp").message, "No printer\x1APLORIN-1.pdf");
  FakeSpooler("scheduler is running", "no system default destination", "exit 0\n");
  EXPECT_EQ(Print("lp").message, "No printer\x1APLORIN-2.pdf");
}

TEST_F(PrinterPort, SpoolerGetsThePdfAsAFileArgument) {
  // The stand-in keeps its arguments and a copy of the file it was given.
  FakeSpooler("scheduler is running", "system default destination: Office",
              "for a; do echo \"$a\"; done > " + dir + "/lp-args\n"
              "for a; do f=\"$a\"; done; /bin/cp \"$f\" " + dir + "/spooled.pdf\n");
  PrintReport report = Print("lp");
  EXPECT_TRUE(report.ok);
  EXPECT_EQ(report.message, "Sent to Office");
  std::string args = ReadFile("lp-args");
  EXPECT_NE(args.find("\n--\n/"), std::string::npos) << args;
  EXPECT_EQ(ReadFile("spooled.pdf").compare(0, 5, "%PDF-"), 0);
  EXPECT_FALSE(Exists("PLORIN-1.pdf"));
}

TEST_F(PrinterPort, SpoolerRefusingIsAFailure) {
  FakeSpooler("scheduler is running", "system default destination: Office",
              "echo 'lp: Error - printer is stopped' >&2; exit 1\n");
  PrintReport report = Print("lp");
  EXPECT_FALSE(report.ok);
  EXPECT_EQ(report.message, "Spooler refused job.");
  EXPECT_FALSE(Exists("PLORIN-1.pdf"));
}

// A FIFO as the raw printer: never waited on. Without a reader the printer is not ready;
// with one the bytes arrive; a reader that goes away makes a failed job, not the end of
// the program.
TEST_F(PrinterPort, RawFifoIsNotReadyWithoutAReader) {
  ASSERT_EQ(mkfifo("lpt.fifo", 0644), 0);
  PrinterDestination = "lpt.fifo";
  PrinterOpen();
  PrintReport alone = Print("lpt.fifo");
  EXPECT_FALSE(alone.ok);
  EXPECT_EQ(alone.message, "Printer not ready.");

  int reader = open("lpt.fifo", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(Print("lpt.fifo").ok);
  std::string got(Job.size() + 1, '\0');
  ASSERT_EQ(read(reader, got.data(), got.size()), ssize_t(Job.size()));
  got.resize(Job.size());
  EXPECT_EQ(got, Job);
  close(reader);

  PrintReport gone = Print("lpt.fifo");
  EXPECT_FALSE(gone.ok);
  EXPECT_EQ(gone.message, "Printer not ready.");
}

TEST_F(PrinterPort, ReportOfASavedPrintoutFitsTheLine) {
  setenv("PATH", (dir + "/empty").c_str(), 1);
  for (int n = 1; n <= 9; ++n) std::ofstream("PLORIN-" + std::to_string(n) + ".pdf") << "older";
  PrintReport report = Print("lp");
  EXPECT_TRUE(report.ok);
  EXPECT_EQ(report.message, "No printer\x1APLORIN-10") << "the name without .pdf, to fit";
  EXPECT_LE(report.message.size(), 23u);
  EXPECT_EQ(ReadFile("PLORIN-10.pdf").compare(0, 5, "%PDF-"), 0);
}

// A working folder that takes no file: the printout goes to the documents folder when
// the desktop names one, else to the home folder.
TEST_F(PrinterPort, UnwritableWorkingFolderSavesThePrintoutAtHome) {
  struct Case {
    const char* documentsEnv;  // XDG_DOCUMENTS_DIR, or null for none
    const char* userDirs;      // user-dirs.dirs, or "" for none
    const char* folder;        // where the PDF goes, under home
    const char* message;
  };
  const Case cases[] = {
      {nullptr, "", "", "No printer\x1A~/PLORIN-1"},
      {nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/Docs", "No printer\x1APLORIN-1"},
      {"/HOME/Papers", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/Papers", "No printer\x1APLORIN-1"},
      {nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/Missing\"\n", "", "No printer\x1A~/PLORIN-1"},
      {nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "", "No printer\x1A~/PLORIN-1"},
  };
  setenv("PATH", (dir + "/empty").c_str(), 1);
  const char* oldHome = std::getenv("HOME");
  std::string keptHome = oldHome ? oldHome : "";
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + std::string(" ") + c.userDirs);
    std::string home = dir + "/home" + std::to_string(++number);
    mkdir(home.c_str(), 0755);
    mkdir((home + "/.config").c_str(), 0755);
    mkdir((home + "/Docs").c_str(), 0755);
    mkdir((home + "/Papers").c_str(), 0755);
    if (*c.userDirs) std::ofstream(home + "/.config/user-dirs.dirs") << "# made by a test\n" << c.userDirs;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    if (c.documentsEnv)
      setenv("XDG_DOCUMENTS_DIR", (home + (c.documentsEnv + 5)).c_str(), 1);
    else
      unsetenv("XDG_DOCUMENTS_DIR");
    std::string work = dir + "/work" + std::to_string(number);
    mkdir(work.c_str(), 0755);
    ASSERT_EQ(chdir(work.c_str()), 0);
    PrintReport report;
    {
      LockedFolder locked(work);
      if (!locked.locked) GTEST_SKIP() << locked.why;
      report = Print("lp");
    }
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_TRUE(report.ok);
    EXPECT_EQ(report.message, c.message);
    EXPECT_EQ(ReadFile(home + c.folder + "/PLORIN-1.pdf").compare(0, 5, "%PDF-"), 0);
  }
  unsetenv("XDG_DOCUMENTS_DIR");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", keptHome.c_str(), 1);
}

}  // namespace
