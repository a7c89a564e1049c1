#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/dos_files.h"
#include "support/headless_run.h"

namespace {

struct DosFilesTest : ::testing::Test {
  std::string dir;
  std::string old;
  void SetUp() override {
    char t[] = "/tmp/plorin-dos-XXXXXX";
    dir = mkdtemp(t);
    char cwd[4096];
    old = getcwd(cwd, sizeof cwd);
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(old.c_str()), 0); }
};

TEST_F(DosFilesTest, NamesMatchExistingEntriesWithoutRegardToCase) {
  mkdir("Puzzles", 0755);
  std::ofstream("Puzzles/Sunday.txt") << "x";
  EXPECT_EQ(DosResolveName("PUZZLES\\SUNDAY.TXT"), "Puzzles/Sunday.txt");
  EXPECT_EQ(DosResolveName("puzzles/sunday.txt"), "Puzzles/Sunday.txt");
  EXPECT_EQ(DosResolveName("PUZZLES/NEW"), "Puzzles/NEW");  // a new file: as typed
  DosFile f;
  std::string error;
  ASSERT_TRUE(DosOpen("PUZZLES\\SUNDAY.TXT", f, error)) << error;
  char c = 0;
  EXPECT_EQ(DosRead(f, &c, 1), 1);
  EXPECT_EQ(c, 'x');
  EXPECT_TRUE(DosClose(f, error));
}

TEST_F(DosFilesTest, CreateReplacesTheExistingFileOfThatName) {
  std::ofstream("Old") << "old contents";
  DosFile f;
  std::string error;
  ASSERT_TRUE(DosCreate("OLD", f, error));
  ASSERT_TRUE(DosWrite(f, "new", 3, error));
  ASSERT_TRUE(DosClose(f, error));
  EXPECT_EQ(ReadFile("Old"), "new");
  EXPECT_FALSE(access("OLD", F_OK) == 0);
}

TEST_F(DosFilesTest, FailuresComeBack) {
  DosFile f;
  std::string error;
  EXPECT_FALSE(DosOpen("MISSING", f, error));
  EXPECT_FALSE(error.empty());
  mkdir("Folder", 0755);
  error.clear();
  EXPECT_FALSE(DosOpen("FOLDER", f, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(DosCreate("NOWHERE/FILE", f, error));
  EXPECT_FALSE(DosCreate("FOLDER", f, error));
}

TEST_F(DosFilesTest, WriteToAFullDiskFails) {
  DosFile f;
  std::string error;
  ASSERT_TRUE(DosCreate("/dev/full", f, error)) << error;
  EXPECT_FALSE(DosWrite(f, "abc", 3, error));
  EXPECT_FALSE(error.empty());
  DosClose(f, error);
}

}  // namespace
