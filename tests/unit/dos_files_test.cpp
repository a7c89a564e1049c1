#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/sysmacros.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

#include "platform/desktop_trash.h"
#include "platform/dos_files.h"
#include "support/headless_run.h"
#include "support/scratch_folder.h"
#include "support/small_filesystem.h"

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
    trash = dir + "/data/Trash";
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
  }
  void TearDown() override {
    DosSetWorkingFolder("");
    ASSERT_EQ(chdir(old.c_str()), 0);
  }
  std::string trash;
  // The names in the test's folder but the trash's.
  std::set<std::string> Entries() const {
    std::set<std::string> names = EntriesOf(dir);
    names.erase("data");
    return names;
  }
};

// Sets a file's times an hour and a half back.
void MakeOld(const std::string& path) {
  timespec old[2];
  clock_gettime(CLOCK_REALTIME, &old[0]);
  old[0].tv_sec -= 5400;
  old[1] = old[0];
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
}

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

// Typed names are code page 437; on the disk they are UTF-8, matched without regard to
// case, accented letters too. Names the program wrote as raw code page 437 bytes are found.
TEST_F(DosFilesTest, AccentedNamesAreUtf8OnTheDiskAndMatchWithoutRegardToCase) {
  struct Case {
    const char* entry;     // on the disk, or "" for none
    const char* typed;     // code page 437
    const char* resolved;  // the host path
  };
  const Case cases[] = {
      {"CAF\xC3\x89", "CAF\x82", "CAF\xC3\x89"},        // CAFÉ found by typing CAFé
      {"caf\xC3\xA9", "CAF\x90", "caf\xC3\xA9"},        // café found by typing CAFÉ
      {"", "NE\x81", "NE\xC3\xBC"},                     // a new name: as typed, in UTF-8
      {"\xCE\xA3-\xC3\x91", "\xE5-\xA4", "\xCE\xA3-\xC3\x91"},  // Σ-Ñ found by typing σ-ñ
      {"OLD\x90", "old\x82", "OLD\x90"},                // a name written raw before
      {"Plain", "PLAIN", "Plain"},
      {"Pl\xC3\xA1in", "PLAIN", "PLAIN"},               // an accent is a different letter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    if (*c.entry) std::ofstream(c.entry) << "x";
    EXPECT_EQ(DosResolveName(c.typed), c.resolved);
    if (*c.entry) unlink(c.entry);
  }
}

// Among entries of other lengths in bytes and in characters, the one that matches is found:
// a character is one to four bytes in UTF-8, one in a name written raw.
TEST_F(DosFilesTest, TheMatchingEntryIsFoundAmongOthersOfEveryLength) {
  const char* decoys[] = {"E", "EE", "\xC3\x89\xC3\x89", "\x90\x90", "\xF0\x9D\x84\x9E", "caf", "cafe",
                          "caf\xC3\xA9s", "CAF\x90S", "\xE2\x82\xAC\xE2\x82\xAC", "\xC3"};
  for (const char* d : decoys) std::ofstream(d) << "x";
  struct Case {
    const char* entry;     // on the disk beside the others
    const char* typed;     // code page 437
    const char* resolved;  // the host path
  };
  const Case cases[] = {
      {"\xC3\xA9", "\x90", "\xC3\xA9"},                    // é, two bytes, by typing É
      {"\x82", "\x90", "\x82"},                              // é written raw, one byte
      {"cAf\xC3\xA9", "CAF\x90", "cAf\xC3\xA9"},
      {"X\xF0\x9D\x84\x9EY", "xy", "xy"},                   // four bytes between: no match
      {"\xCE\x91\xE1\xBA\x9E\xCE\xB3\xCE\x94", "\xE0\xE1\xE2\xEB", "\xCE\x91\xE1\xBA\x9E\xCE\xB3\xCE\x94"},  // by αßΓδ
      {"LONGER_THAN_THE_TYPED_NAME", "LONGER", "LONGER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::ofstream(c.entry) << "x";
    EXPECT_EQ(DosResolveName(c.typed), c.resolved);
    unlink(c.entry);
  }
  for (const char* d : decoys) EXPECT_EQ(DosResolveHostPath(d), d) << "an entry is found as it is";
}

TEST_F(DosFilesTest, SaveReplacesTheExistingFileOfThatName) {
  std::ofstream("Old") << "old contents";
  std::string error;
  ASSERT_EQ(DosSaveWhole("OLD", "new", error), DosSaved) << error;
  EXPECT_EQ(ReadFile("Old"), "new");
  EXPECT_FALSE(access("OLD", F_OK) == 0);
  EXPECT_EQ(Entries(), std::set<std::string>{"Old"}) << "no temporary file left";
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
  EXPECT_EQ(DosSaveWhole("NOWHERE/FILE", "x", error), DosCannotCreate);
  EXPECT_EQ(DosSaveWhole("FOLDER", "x", error), DosCannotCreate);
  EXPECT_EQ(DosSaveWhole("/dev/full", "abc", error), DosCannotWrite);
  EXPECT_FALSE(error.empty());
}

// A FIFO is refused at once, with or without a process at its other end.
TEST_F(DosFilesTest, FifoIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo("Pipe", 0644), 0);
  DosFile f;
  std::string error;
  EXPECT_FALSE(DosOpen("PIPE", f, error));
  EXPECT_EQ(DosSaveWhole("PIPE", "x", error), DosCannotCreate);
  int reader = open("Pipe", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(DosSaveWhole("PIPE", "x", error), DosCannotCreate);
  char c;
  EXPECT_LE(read(reader, &c, 1), 0) << "nothing went into the FIFO";
  close(reader);
}

// A later save removes what a killed save left under a temporary name once it is old, when
// it is a plain file of the user's with no other link; every other entry of such a name
// stays (a young one may be another save's, running now).
TEST_F(DosFilesTest, OldStrayTemporaryFilesGoOtherEntriesOfTheirNamesStay) {
  const std::string prefix = DosSaveTemporaryPrefix("P");
  EXPECT_EQ(prefix, ".P.~plorin-");
  std::string error;
  std::ofstream(prefix + "save") << "PLORIN\r\n5 5";  // the name earlier versions used
  std::ofstream(prefix + "Ab12Cd") << "PLORIN\r\n5 5";
  std::ofstream(prefix + "young1") << "PLORIN\r\n5 5";
  std::ofstream(prefix + "linked") << "PLORIN\r\n5 5";
  ASSERT_EQ(link((prefix + "linked").c_str(), "LINKED"), 0);
  mkdir((prefix + "folder").c_str(), 0755);
  for (const char* old : {"save", "Ab12Cd", "linked", "folder"}) MakeOld(prefix + old);
  MakeOld("LINKED");
  ASSERT_EQ(DosSaveWhole("P", "first", error), DosSaved) << error;
  EXPECT_EQ(ReadFile("P"), "first");
  EXPECT_EQ(Entries(), (std::set<std::string>{"P", "LINKED", prefix + "young1", prefix + "linked", prefix + "folder"}));
  EXPECT_EQ(ReadFile(prefix + "young1"), "PLORIN\r\n5 5");
}

// Two saves of one name at once (two windows on one folder): each writes a file of its own,
// never the other's, and a young temporary file beside the target is left as it is.
// The stray temporary files of the file a save writes go however its name is found: as
// typed, in another case, new, or through a link into another folder.
TEST_F(DosFilesTest, StraysOfTheFileWrittenGoHoweverItsNameIsFound) {
  struct Case {
    const char* existing;  // a file there before, or ""
    const char* typed;
    const char* written;   // the file the save writes
  };
  const Case cases[] = {
      {"", "NEW", "NEW"},
      {"OLD", "OLD", "OLD"},
      {"Mixed", "MIXED", "Mixed"},
      {"Sub/real", "LNK", "Sub/real"},  // LNK leads to Sub/real
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string folder = dir + "/case" + std::to_string(n++);
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((folder + "/Sub").c_str(), 0755), 0);
    ASSERT_EQ(symlink("Sub/real", (folder + "/LNK").c_str()), 0);
    if (*c.existing) std::ofstream(folder + "/" + c.existing) << "before";
    const std::string prefix = DosSaveTemporaryPrefix(folder + "/" + c.written);
    std::ofstream(prefix + "Old001") << "x";
    std::ofstream(prefix + "Young1") << "x";
    MakeOld(prefix + "Old001");
    DosSetWorkingFolder(folder);
    std::string error;
    ASSERT_EQ(DosSaveWhole(c.typed, "after", error), DosSaved) << error;
    DosSetWorkingFolder("");
    EXPECT_EQ(ReadFile(folder + "/" + c.written), "after");
    struct stat st;
    EXPECT_NE(lstat((prefix + "Old001").c_str(), &st), 0) << "an old stray goes";
    EXPECT_EQ(lstat((prefix + "Young1").c_str(), &st), 0) << "a young one stays";
  }
}

// A name that is not there fails to open as the open itself fails, found or not in a folder.
TEST_F(DosFilesTest, AMissingNameFailsAsTheOpenWould) {
  mkdir("Folder", 0755);
  for (const char* name : {"MISSING", "FOLDER\\MISSING", "NOWHERE\\FILE", "/NOWHERE"}) {
    DosFile f;
    std::string error;
    EXPECT_FALSE(DosOpen(name, f, error)) << name;
    EXPECT_EQ(error, std::strerror(ENOENT)) << name;
    error.clear();
    EXPECT_FALSE(DosOpenHostPath(name, f, error)) << name;
    EXPECT_EQ(error, std::strerror(ENOENT)) << name;
  }
}

TEST_F(DosFilesTest, AnotherSavesTemporaryFileIsLeftAlone) {
  const std::string theirs = ".P.~plorin-save";
  std::ofstream(theirs) << "half of another save";
  std::string error;
  ASSERT_EQ(DosSaveWhole("P", "mine", error), DosSaved) << error;
  ASSERT_EQ(DosSaveWhole("P", "mine again", error), DosSaved) << error;
  EXPECT_EQ(ReadFile("P"), "mine again");
  EXPECT_EQ(ReadFile(theirs), "half of another save");
  EXPECT_EQ(Entries(), (std::set<std::string>{"P", theirs}));
}

// Written in place (the file has a second link), a save that does not fit refuses before
// the old contents are touched. The limit on a file's size stands in for a full disk.
TEST_F(DosFilesTest, InPlaceSaveThatDoesNotFitKeepsTheOldContents) {
  const std::string old(100, 'o'), bigger(300, 'n');
  std::ofstream("P") << old;
  ASSERT_EQ(link("P", "COPY"), 0);
  rlimit before;
  getrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  DosSaveResult result = DosSaveWhole("P", bigger, error);
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(result, DosCannotWrite);
  EXPECT_EQ(ReadFile("P"), old);
  EXPECT_EQ(ReadFile("COPY"), old);
  ASSERT_EQ(DosSaveWhole("P", "short", error), DosSaved) << error;
  EXPECT_EQ(ReadFile("COPY"), "short") << "cut to the new length";
}

}  // namespace

namespace {

// A puzzle-sized file of 208 bytes and a longer one that needs more blocks of the disk.
const std::string Short(208, 's'), Long(3000, 'L');

// Written in place (a second link) on a disk that is full: refused, and the old file and
// its link stay byte for byte as they were, size and all.
TEST(DosFilesFullDisk, InPlaceSaveOnAFullDiskLeavesTheOldFileAsItWas) {
  SmallExt4 disk(1024);
  if (!disk.mounted) GTEST_SKIP() << disk.why;
  const std::string p = disk.path + "/P", copy = disk.path + "/COPY";
  std::ofstream(p, std::ios::binary) << Short;
  ASSERT_EQ(link(p.c_str(), copy.c_str()), 0);
  sync();
  ASSERT_TRUE(disk.Fill());
  std::string error;
  EXPECT_EQ(DosSaveWhole(p, Long, error), DosCannotWrite);
  struct stat st {};
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, off_t(Short.size()));
  EXPECT_EQ(ReadFile(p), Short);
  EXPECT_EQ(ReadFile(copy), Short);
  unlink((disk.path + "/filler").c_str());
  ASSERT_EQ(DosSaveWhole(p, Long, error), DosSaved) << error;
  EXPECT_EQ(ReadFile(copy), Long);
}

// A file mounted onto the name cannot be renamed over (EBUSY): it is written in place.
TEST_F(DosFilesTest, RenameThatIsRefusedFallsBackToWritingInPlace) {
  ScratchFolder elsewhere;
  std::ofstream("P") << "old";
  std::ofstream(elsewhere / "MOUNTED") << "mounted";
  BindMount mount(elsewhere / "MOUNTED", dir + "/P");
  if (!mount.mounted) GTEST_SKIP() << mount.why;
  std::string error;
  ASSERT_EQ(DosSaveWhole("P", "new puzzle", error), DosSaved) << error;
  EXPECT_EQ(ReadFile("P"), "new puzzle");
  EXPECT_EQ(ReadFile(elsewhere / "MOUNTED"), "new puzzle");
  EXPECT_EQ(Entries(), std::set<std::string>{"P"});
}

// In a folder with the sticky bit a link is followed only when it is the user's or the
// folder owner's; someone else's link there is refused and what it points at stays.
TEST_F(DosFilesTest, LinksInASharedFolderAreFollowedOnlyWhenTheirOwnerMayBeTrusted) {
  ScratchFolder shared, elsewhere;
  ASSERT_EQ(chmod(shared.path.c_str(), 01777), 0);
  std::ofstream(elsewhere / "MINE") << "mine";
  ASSERT_EQ(symlink((elsewhere / "MINE").c_str(), (shared / "OWN").c_str()), 0);
  std::string error;
  ASSERT_EQ(DosSaveWhole(shared / "OWN", "through my link", error), DosSaved) << error;
  EXPECT_EQ(ReadFile(elsewhere / "MINE"), "through my link");
  struct stat st;
  ASSERT_EQ(lstat((shared / "OWN").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays";

  if (geteuid() != 0) GTEST_SKIP() << "a link of another user's needs root to make";
  std::ofstream(elsewhere / "PRECIOUS") << "precious";
  ASSERT_EQ(symlink((elsewhere / "PRECIOUS").c_str(), (shared / "BAIT").c_str()), 0);
  ASSERT_EQ(lchown((shared / "BAIT").c_str(), 4321, 4321), 0);
  EXPECT_EQ(DosSaveWhole(shared / "BAIT", "overwritten", error), DosCannotCreate);
  EXPECT_EQ(ReadFile(elsewhere / "PRECIOUS"), "precious");
  ASSERT_EQ(lstat((shared / "BAIT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // The folder's owner's link is trusted, as the kernel trusts it.
  ASSERT_EQ(chown(shared.path.c_str(), 4321, 4321), 0);
  ASSERT_EQ(DosSaveWhole(shared / "BAIT", "the owner's link", error), DosSaved) << error;
  EXPECT_EQ(ReadFile(elsewhere / "PRECIOUS"), "the owner's link");
}

// A relative link is followed from its own folder, also through a second link.
TEST_F(DosFilesTest, RelativeLinksAreFollowedFromTheirFolder) {
  mkdir("sub", 0755);
  std::ofstream("sub/REAL") << "old";
  ASSERT_EQ(symlink("REAL", "sub/NEAR"), 0);
  ASSERT_EQ(symlink("sub/NEAR", "LINK"), 0);
  std::string error;
  DosFileMark sheet;
  ASSERT_EQ(DosSaveWhole("LINK", "new", error, &sheet), DosSaved) << error;
  EXPECT_EQ(ReadFile("sub/REAL"), "new");
  struct stat st;
  ASSERT_EQ(lstat("LINK", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFile(trash + "/info/REAL.trashinfo").find("Path=" + dir + "/sub/REAL\n") != std::string::npos, true);
  EXPECT_EQ(sheet.path, dir + "/LINK") << "the sheet's file by the name it was saved under";
}

// Paths from outside are the host's bytes, any UTF-8; typed names are code page 437.
TEST_F(DosFilesTest, HostPathsAreTakenAsTheyAre) {
  for (const char* folder : {"R\xC3\xA4tsel", "j\xC3\xBCrgen", "\xD0\x9A\xD1\x80\xD0\xBE\xD1\x81\xD1\x81", "\xE8\xAC\x8E"}) {
    SCOPED_TRACE(folder);
    ASSERT_EQ(mkdir(folder, 0755), 0);
    const std::string path = std::string(folder) + "/PLAIN";
    std::ofstream(path) << "x";
    EXPECT_EQ(DosResolveHostPath(path), path);
    DosFile f;
    std::string error;
    ASSERT_TRUE(DosOpenHostPath(path, f, error)) << error;
    EXPECT_EQ(DosMarkOf(f).path, dir + "/" + path);
    DosClose(f, error);
  }
  EXPECT_EQ(DosResolveHostPath("R\xC3\x84TSEL/plain"), "R\xC3\xA4tsel/PLAIN") << "missing parts matched without regard to case";
  EXPECT_EQ(DosResolveHostPath("a\\b"), "a\\b") << "a backslash is a letter of a host name";
}

TEST_F(DosFilesTest, RelativeNamesAreFoundInTheWorkingFolder) {
  mkdir("Puzzles", 0755);
  std::ofstream("Puzzles/Cool") << "x";
  DosSetWorkingFolder(dir + "/Puzzles");
  EXPECT_EQ(DosResolveName("COOL"), dir + "/Puzzles/Cool");
  EXPECT_EQ(DosResolveName("/TMP"), "/tmp");
  std::string error;
  ASSERT_EQ(DosSaveWhole("NEW", "new", error), DosSaved) << error;
  EXPECT_EQ(ReadFile(dir + "/Puzzles/NEW"), "new");
}

// With the sheet's mark: another file is copied into the trash before it is replaced; the
// sheet's own file is not; after the save the mark is the file written.
TEST_F(DosFilesTest, AnotherFileGoesToTheTrashTheSheetsOwnDoesNot) {
  std::ofstream("COOL") << "another puzzle";
  DosFileMark sheet;
  std::string error;
  ASSERT_EQ(DosSaveWhole("cool", "my puzzle", error, &sheet), DosSaved) << error;
  EXPECT_EQ(ReadFile("COOL"), "my puzzle");
  EXPECT_EQ(ReadFile(trash + "/files/COOL"), "another puzzle");
  const std::string info = ReadFile(trash + "/info/COOL.trashinfo");
  EXPECT_EQ(info.find("[Trash Info]\nPath=" + TrashEscapedPath(dir + "/COOL") + "\nDeletionDate="), 0u) << info;
  EXPECT_TRUE(sheet.known);
  EXPECT_EQ(sheet.path, dir + "/COOL");
  ASSERT_EQ(DosSaveWhole("cool", "my puzzle, more", error, &sheet), DosSaved) << error;
  EXPECT_EQ(EntriesOf(trash + "/files"), std::set<std::string>{"COOL"}) << "the sheet's own file is not kept";
  std::ofstream("COOL") << "changed by someone else";
  ASSERT_EQ(DosSaveWhole("cool", "mine once more", error, &sheet), DosSaved) << error;
  EXPECT_EQ(ReadFile(trash + "/files/COOL.2"), "changed by someone else");
  EXPECT_EQ(Entries(), std::set<std::string>{"COOL"}) << "nothing new beside the puzzle";
}

TEST_F(DosFilesTest, TrashNamesAreUniqueAndPathsEscaped) {
  EXPECT_EQ(TrashEscapedPath("/home/ann/R\xC3\xA4tsel/a b%c"), "/home/ann/R%C3%A4tsel/a%20b%25c");
  mkdir("sub", 0755);
  std::ofstream("X") << "1";
  std::ofstream("sub/X") << "2";
  TrashedCopy first, second;
  std::string error;
  ASSERT_TRUE(CopyIntoTrash(dir + "/X", first, error)) << error;
  ASSERT_TRUE(CopyIntoTrash(dir + "/sub/X", second, error)) << error;
  EXPECT_EQ(first.file, trash + "/files/X");
  EXPECT_EQ(second.file, trash + "/files/X.2");
  EXPECT_EQ(second.info, trash + "/info/X.2.trashinfo");
  EXPECT_EQ(ReadFile(second.file), "2");
  const std::string info = ReadFile(second.info);
  EXPECT_NE(info.find("\nPath=" + dir + "/sub/X\n"), std::string::npos) << info;
  // DeletionDate=YYYY-MM-DDThh:mm:ss
  size_t date = info.find("DeletionDate=");
  ASSERT_NE(date, std::string::npos);
  std::string value = info.substr(date + 13, 19);
  EXPECT_EQ(value.size(), 19u);
  EXPECT_EQ(value[4], '-');
  EXPECT_EQ(value[10], 'T');
  EXPECT_EQ(value[13], ':');
  RemoveFromTrash(first);
  EXPECT_EQ(EntriesOf(trash + "/files"), std::set<std::string>{"X.2"});
}

// No home folder, no trash: the file is replaced as it always was.
TEST_F(DosFilesTest, WithoutAHomeFolderTheFileIsReplacedAsItIs) {
  unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string saved = home ? home : "";
  setenv("HOME", (dir + "/no-such-home").c_str(), 1);
  EXPECT_EQ(HomeTrashFolder(), "");
  std::ofstream("COOL") << "another puzzle";
  DosFileMark sheet;
  std::string error;
  DosSaveResult result = DosSaveWhole("cool", "my puzzle", error, &sheet);
  if (home)
    setenv("HOME", saved.c_str(), 1);
  else
    unsetenv("HOME");
  ASSERT_EQ(result, DosSaved) << error;
  EXPECT_EQ(ReadFile("COOL"), "my puzzle");
  EXPECT_EQ(Entries(), std::set<std::string>{"COOL"});
}

}  // namespace
