// Print with the spooler as the destination on a machine that has none: the printout is
// saved as a PDF, and the report says in one line of the prompt area that no printer was
// found and under which name the file is; standard error has its full path. When the
// working folder takes no file, it goes to the documents folder, else the home folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "support/headless_spawn.h"
#include "support/locked_folder.h"
#include "support/scratch_folder.h"
#include "working_script.h"

namespace {

const std::string Script = WorkingScreenScript(MoveTo(2, 2) + "key x\nmove 500 300\nkey m\n");
constexpr int ReportY = 270;

// The report stands alone in its line: the text, then blue up to the screen's edge.
void ExpectReport(const Snap& snap, const std::string& text) {
  ASSERT_LE(text.size(), 23u) << "more than the prompt area holds";
  EXPECT_TRUE(TextShown(snap, 450, ReportY, text, Rgb::BrightRed)) << text;
  EXPECT_EQ(ColoursIn(snap, {450 + 8 * int(text.size()), ReportY, 639, ReportY + 7}), Colours({Rgb::Blue}));
  EXPECT_TRUE(TextShown(snap, 450, 285, "  Press any key ..", Rgb::BrightRed));
}

bool IsPdf(const std::string& file) { return ReadFile(file).compare(0, 5, "%PDF-") == 0; }

TEST(PrintWithoutPrinter, PdfInTheWorkingFolderAndTheReportSaysSo) {
  ScratchFolder noPrograms;
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", noPrograms.path.c_str(), 1);  // no lp to be found
  HeadlessRun run = RunHeadless(Script + "snap report.png\nkey Space\n" + QuitYes, {"--printer", "lp"});
  setenv("PATH", path.c_str(), 1);
  ASSERT_EQ(run.status, 0) << run.err;
  ExpectReport(LoadSnap(run.path("report.png")), "No printer\x1APLORIN-1.pdf");
  EXPECT_TRUE(IsPdf(run.path("PLORIN-1.pdf")));
  EXPECT_NE(run.err.find("no printer found; the printout is saved as " + run.path("PLORIN-1.pdf") + "\n"),
            std::string::npos)
      << run.err;
}

// A working folder that takes no file: home, or the documents folder the desktop names.
TEST(PrintWithoutPrinter, UnwritableWorkingFolderSendsThePdfHome) {
  struct Case {
    const char* userDirs;  // the contents of user-dirs.dirs, "" for none
    const char* folder;    // under home
    const char* report;
  };
  for (const Case& c : {Case{"", "", "No printer\x1A~/PLORIN-1"},
                        Case{"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/Documents", "No printer\x1APLORIN-1"}}) {
    SCOPED_TRACE(c.report);
    ScratchFolder work, home, out, noPrograms;
    mkdir((home / ".config").c_str(), 0755);
    mkdir((home / "Documents").c_str(), 0755);
    if (*c.userDirs) std::ofstream(home / ".config/user-dirs.dirs") << c.userDirs;
    const std::string config = home / ".config";
    int status;
    {
      LockedFolder locked(work.path);
      if (!locked.locked) GTEST_SKIP() << locked.why;
      pid_t pid = StartHeadless({work.path, out.path, Script + "snap " + (out / "report.png") + "\nkey Space\n" + QuitYes,
                                 {"--printer", "lp"},
                                 {{"PATH", noPrograms.path.c_str()},
                                  {"HOME", home.path.c_str()},
                                  {"XDG_CONFIG_HOME", config.c_str()},
                                  {"XDG_DOCUMENTS_DIR", nullptr}}});
      status = WaitForHeadless(pid);
    }
    std::string err = ReadFile(out / "stderr.txt");
    ASSERT_EQ(status, 0) << err;
    ExpectReport(LoadSnap(out / "report.png"), c.report);
    const std::string saved = home.path + c.folder + "/PLORIN-1.pdf";
    EXPECT_TRUE(IsPdf(saved));
    EXPECT_NE(err.find("no printer found; the printout is saved as " + saved + "\n"), std::string::npos) << err;
  }
}

}  // namespace
