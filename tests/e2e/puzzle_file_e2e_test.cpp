// Saving and retrieving puzzles as a user does: names typed in small letters, files found
// whatever their case, refused files, and saves that fail without costing the old file.
#include <dirent.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <set>

#include "dialogs_script.h"

namespace {

// Some work on the 21 x 21 diagram: letters, a fill, a number, a mark.
const std::string Work = TypeInto({{1, 1, 'c'}, {2, 1, 'a'}, {3, 1, 't'}, {1, 3, 'e'}}) +
                         OnSquare(1, 2) + "key PgUp\n" + OnSquare(1, 1) +
                         "key Home\ntype 1\nkey Enter\n" + OnSquare(5, 5) + "key PgDn\n";
const std::vector<FileSquare> WorkSquares = {
    {1, 1, 'C', 1}, {2, 1, 'A', 0}, {3, 1, 'T', 0}, {1, 3, 'E', 0}, {1, 2, '@', 0}};

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

// The files a run leaves beside the puzzle files: script, logs, snaps.
std::set<std::string> PuzzleFiles(const HeadlessRun& run) {
  std::set<std::string> names;
  for (const std::string& n : Entries(run.dir))
    if (n != "script.txt" && n != "sound.log" && n != "stdout.txt" && n != "stderr.txt" &&
        n.find(".png") == std::string::npos)
      names.insert(n);
  return names;
}

TEST(PuzzleFile, SaveUnderSmallLettersWritesTheCapitalisedName) {
  HeadlessRun run = RunHeadless(DialogScript(
      Work + MenuSide + "key i\ntype puzzle1\nsnap typing.png\nkey Enter\nsnap saved.png\n"
      "key Space\nsnap after.png\n" + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(PuzzleFiles(run), std::set<std::string>{"PUZZLE1"});
  EXPECT_EQ(ReadFile(run.path("PUZZLE1")), PuzzleText(21, 21, WorkSquares));
  EXPECT_EQ(RefusalCount(run), 0);

  Snap typing = LoadSnap(run.path("typing.png"));
  EXPECT_TRUE(TextShown(typing, 450, 240, "File to save (and ESC):", Rgb::BrightRed));
  EXPECT_TRUE(TextShown(typing, 450, 255, "PUZZLE1", Rgb::BrightRed));
  EXPECT_TRUE(TextShown(typing, 506, 257, "_", Rgb::BrightRed));
  EXPECT_EQ(ColoursIn(typing, {450, 268, 639, 319}), Colours({Rgb::Blue}));
  Snap saved = LoadSnap(run.path("saved.png"));
  EXPECT_TRUE(MessageShown(saved, "Saved PUZZLE1"));
  EXPECT_TRUE(PressAnyKeyShown(saved));
  Snap after = LoadSnap(run.path("after.png"));
  EXPECT_EQ(ColoursIn(after, {450, 240, 639, 252}), Colours({Rgb::Blue}));
  EXPECT_TRUE(ColoursIn(after, {455, 258, 555, 300}).count(Rgb::Brown)) << "legends drawn again";
}

TEST(PuzzleFile, RetrieveFindsTheFileWhateverItsCase) {
  const std::string file = PuzzleText(7, 6, {{1, 1, 'X', 12}, {7, 6, 'Y', 0}, {2, 2, '@', 0}});
  HeadlessRun run = RunHeadless(
      DialogScript(OnSquare(1, 1) + "key PgDn\n" + OnSquare(10, 10) + "key q\n" +
                   RetrieveFrom("puzzle1") + Park + "snap retrieved.png\n" + SaveAs("out") +
                   QuitYes),
      {}, {{"Puzzle1", file}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(run.path("OUT")), file);
  EXPECT_EQ(RefusalCount(run), 0);
  Snap snap = LoadSnap(run.path("retrieved.png"));
  EXPECT_TRUE(LetterShown(snap, 7, 6, 'Y'));
  EXPECT_TRUE(Filled(snap, 2, 2));
  EXPECT_TRUE(NumberShown(snap, 1, 1));
  EXPECT_TRUE(MarkerShown(snap, 1, 1)) << "marks survive a retrieve";
  // The diagram is redrawn at 7 x 6: beyond its grid the diagram area is blue.
  EXPECT_EQ(ColoursIn(snap, {135, 1, 439, 338}), Colours({Rgb::Blue}));
  EXPECT_EQ(ColoursIn(snap, {1, 99, 134, 338}), Colours({Rgb::Blue}));
}

TEST(PuzzleFile, FifteenSquareFileKeepsTheSquaresOutside) {
  const std::string file = PuzzleText(15, 15, {{15, 15, 'Z', 0}});
  HeadlessRun run = RunHeadless(
      DialogScript(TypeInto({{18, 18, 'r'}, {16, 1, 's'}, {1, 16, 't'}}) + RetrieveFrom("small") +
                   // Back to 21 x 21 through the dimension change: the old squares show again.
                   MenuSide + "key b\n" + OnSquare(21, 21) + "click left\n" + Park +
                   "snap again.png\n" + SaveAs("out") + QuitYes),
      {}, {{"SMALL", file}});
  ASSERT_EQ(run.status, 0) << run.err;
  FileGrid g;
  ASSERT_TRUE(ReadSaved(ReadFile(run.path("OUT")), g));
  EXPECT_EQ(g.across, 21);
  EXPECT_EQ(g.letter[18][18], 'R');
  EXPECT_EQ(g.letter[16][1], 'S');
  EXPECT_EQ(g.letter[1][16], 'T');
  EXPECT_EQ(g.letter[15][15], 'Z');
  Snap snap = LoadSnap(run.path("again.png"));
  EXPECT_TRUE(LetterShown(snap, 18, 18, 'R'));
  EXPECT_TRUE(LetterShown(snap, 15, 15, 'Z'));
}

struct RefusedCase {
  const char* name;
  std::string contents;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

const RefusedCase RefusedCases[] = {
    {"SmallLetterMagic", "plorin\r\n5 5  0\r\n"},
    {"MagicWithBlank", "PLORIN \r\n5 5  0\r\n"},
    {"Empty", ""},
    {"LfLineEnds", "PLORIN\n5 5  0\n67 1 "},
    {"AcrossTooLarge", "PLORIN\r\n24 5  0\r\n67 1 "},
    {"DownTooSmall", "PLORIN\r\n5 4  0\r\n67 1 "},
    {"NumberTooLarge", "PLORIN\r\n5 5  0\r\n67 300 "},
    {"NoNumber", "PLORIN\r\n5 5  0\r\n67 1 C 2 "},
};

class RefusedFile : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFile, WrongFormatAndThePuzzleStays) {
  HeadlessRun run = RunHeadless(DialogScript(Work + RetrieveFrom("bad") + "snap refused.png\n"
                                             "key Space\n" + SaveAs("out") + QuitYes),
                                {}, {{"BAD", GetParam().contents}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(RefusalCount(run), 1);
  Snap snap = LoadSnap(run.path("refused.png"));
  EXPECT_TRUE(MessageShown(snap, "Wrong file format."));
  EXPECT_TRUE(PressAnyKeyShown(snap));
  EXPECT_TRUE(LetterShown(snap, 3, 1, 'T'));
  EXPECT_EQ(ReadFile(run.path("OUT")), PuzzleText(21, 21, WorkSquares));
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedFile, ::testing::ValuesIn(RefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PuzzleFile, FileEndingEarlyIsRead) {
  HeadlessRun run = RunHeadless(
      DialogScript(Work + RetrieveFrom("short") + SaveAs("out") + QuitYes), {},
      {{"SHORT", "PLORIN\r\n5 5\r\n72 3 73"}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(RefusalCount(run), 0);
  std::string expected = "PLORIN\r\n5 5  0\r\n72 3 73 0 ";
  for (int i = 0; i < 23; i++) expected += "0 0 ";
  EXPECT_EQ(ReadFile(run.path("OUT")), expected);
}

TEST(PuzzleFile, CannotFindFile) {
  char folder[] = "/tmp/pfdirXXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  HeadlessRun run = RunHeadless(DialogScript(
      Work + RetrieveFrom("nothere") + "snap missing.png\nkey Space\n" +
      RetrieveFrom(folder) + "snap folder.png\nkey Space\n" + SaveAs("out") + QuitYes));
  rmdir(folder);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(RefusalCount(run), 2);
  for (const char* snapName : {"missing.png", "folder.png"}) {
    Snap snap = LoadSnap(run.path(snapName));
    EXPECT_TRUE(MessageShown(snap, "Cannot find file.")) << snapName;
    EXPECT_TRUE(PressAnyKeyShown(snap)) << snapName;
  }
  EXPECT_EQ(ReadFile(run.path("OUT")), PuzzleText(21, 21, WorkSquares));
}

TEST(PuzzleFile, EmptyNames) {
  // Retrieve with no name clears the prompt area at once; Save with no name writes nothing
  // and waits for a key.
  HeadlessRun run = RunHeadless(DialogScript(
      MenuSide + "key a\nkey Enter\nsnap retrieve.png\n" +
      "key i\nkey Esc\nsnap save.png\nkey Space\n" + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(PuzzleFiles(run).empty());
  Snap retrieve = LoadSnap(run.path("retrieve.png"));
  EXPECT_EQ(ColoursIn(retrieve, {450, 240, 639, 252}), Colours({Rgb::Blue}));
  EXPECT_TRUE(ColoursIn(retrieve, {455, 258, 555, 300}).count(Rgb::Brown));
  Snap save = LoadSnap(run.path("save.png"));
  EXPECT_TRUE(PressAnyKeyShown(save));
  EXPECT_EQ(ColoursIn(save, {450, 268, 639, 284}), Colours({Rgb::Blue}));
}

TEST(PuzzleFile, SaveReplacesTheFileOfThatNameWhateverItsCase) {
  HeadlessRun run = RunHeadless(DialogScript(Work + SaveAs("puzzle1") + QuitYes), {},
                                {{"puzzle1", "old contents"}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(PuzzleFiles(run), std::set<std::string>{"puzzle1"});
  EXPECT_EQ(ReadFile(run.path("puzzle1")), PuzzleText(21, 21, WorkSquares));
}

TEST(PuzzleFile, SaveIntoMissingFolderFails) {
  HeadlessRun run = RunHeadless(DialogScript(Work + MenuSide + "key i\ntype nofolder/p1\nkey Enter\n"
                                             "snap failed.png\nkey Space\n" + SaveAs("out") +
                                             QuitYes),
                                {}, {{"P1", "old contents"}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(RefusalCount(run), 1);
  Snap snap = LoadSnap(run.path("failed.png"));
  EXPECT_TRUE(MessageShown(snap, "Cannot create file."));
  EXPECT_TRUE(PressAnyKeyShown(snap));
  EXPECT_EQ(PuzzleFiles(run), (std::set<std::string>{"OUT", "P1"}));
  EXPECT_EQ(ReadFile(run.path("P1")), "old contents");
  EXPECT_EQ(ReadFile(run.path("OUT")), PuzzleText(21, 21, WorkSquares));
}

TEST(PuzzleFile, SaveOntoAFolderFails) {
  char folder[] = "/tmp/pfdirXXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  const std::string prefix = std::string(folder).substr(5);
  HeadlessRun run = RunHeadless(DialogScript(Work + MenuSide + "key i\ntype " + folder +
                                             "\nkey Enter\nsnap failed.png\nkey Space\n" +
                                             SaveAs("out") + QuitYes));
  struct stat st;
  EXPECT_TRUE(stat(folder, &st) == 0 && S_ISDIR(st.st_mode));
  for (const std::string& n : Entries("/tmp"))
    EXPECT_FALSE(n != prefix && strncasecmp(n.c_str(), prefix.c_str(), prefix.size()) == 0)
        << "left behind: /tmp/" << n;
  rmdir(folder);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(RefusalCount(run), 1);
  Snap snap = LoadSnap(run.path("failed.png"));
  EXPECT_TRUE(MessageShown(snap, "Cannot create file."));
  EXPECT_EQ(ReadFile(run.path("OUT")), PuzzleText(21, 21, WorkSquares));
}

// A small file system that is full but for what the old puzzle file takes.
class FullDisk : public ::testing::Test {
 protected:
  char folder[32] = "/tmp/pfullXXXXXX";
  bool mounted = false;
  const std::string old = PuzzleText(5, 5, {{1, 1, 'O', 7}});
  void SetUp() override {
    ASSERT_TRUE(mkdtemp(folder));
    if (geteuid() != 0 || mount("tmpfs", folder, "tmpfs", 0, "size=64k,nr_inodes=16") != 0)
      GTEST_SKIP() << "no small tmpfs to be had: " << std::strerror(errno);
    mounted = true;
    std::ofstream(std::string(folder) + "/OLD", std::ios::binary) << old;
    FILE* filler = std::fopen((std::string(folder) + "/FILLER").c_str(), "wb");
    ASSERT_TRUE(filler);
    std::string block(512, 'x');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
           std::fflush(filler) == 0) {
    }
    std::fclose(filler);
  }
  void TearDown() override {
    if (mounted) umount(folder);
    rmdir(folder);
  }
};

TEST_F(FullDisk, SaveFailsAndTheOldFileStays) {
  // The folder's name typed in small letters: it is found without regard to case.
  std::string lower = std::string(folder) + "/old";
  for (char& c : lower) c = char(std::tolower(c));
  HeadlessRun run = RunHeadless(DialogScript(Work + MenuSide + "key i\ntype " + lower +
                                             "\nkey Enter\nsnap failed.png\nkey Space\n" +
                                             SaveAs("out") + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(RefusalCount(run), 1);
  Snap snap = LoadSnap(run.path("failed.png"));
  EXPECT_TRUE(MessageShown(snap, "Cannot write file."));
  EXPECT_TRUE(PressAnyKeyShown(snap));
  EXPECT_FALSE(TextShown(snap, 450, 270, "Saved", Rgb::BrightRed));
  EXPECT_EQ(ReadFile(std::string(folder) + "/OLD"), old);
  EXPECT_EQ(Entries(folder), (std::set<std::string>{"OLD", "FILLER"})) << "temporary file left";
  EXPECT_EQ(ReadFile(run.path("OUT")), PuzzleText(21, 21, WorkSquares));
}

}  // namespace

namespace {

// A device is written in place, never replaced: the full one refuses the write.
TEST(PuzzleFile, SaveOntoTheFullDeviceFailsAndKeepsTheDevice) {
  HeadlessRun run = RunHeadless(DialogScript(Work + MenuSide + "key i\ntype /dev/full\nkey Enter\n"
                                             "snap failed.png\nkey Space\n" + QuitYes));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(RefusalCount(run), 1);
  EXPECT_TRUE(MessageShown(LoadSnap(run.path("failed.png")), "Cannot write file."));
  struct stat st;
  ASSERT_EQ(stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A save under a link's name replaces the file the link names and keeps the link.
TEST(PuzzleFile, SaveThroughALinkKeepsTheLink) {
  char folder[] = "/tmp/pflinkXXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  const std::string dir = folder;
  std::ofstream(dir + "/REAL") << "old contents";
  ASSERT_EQ(symlink("REAL", (dir + "/LINK").c_str()), 0);
  HeadlessRun run = RunHeadless(DialogScript(Work + MenuSide + "key i\ntype " + dir +
                                             "/link\nkey Enter\nkey Space\n" + QuitYes));
  struct stat st;
  bool link = lstat((dir + "/LINK").c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  std::string contents = ReadFile(dir + "/REAL");
  std::set<std::string> left = Entries(dir);
  for (const std::string& n : left) std::remove((dir + "/" + n).c_str());
  rmdir(folder);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(link);
  EXPECT_EQ(contents, PuzzleText(21, 21, WorkSquares));
  EXPECT_EQ(left, (std::set<std::string>{"LINK", "REAL"}));
}

}  // namespace
