// Help pages as the user sees them: paged through from the title screen, or one page for a
// right click on the menu side; the screen underneath comes back unchanged.
#include <gtest/gtest.h>

#include <map>

#include "screen_text.h"

namespace {

// Commands are chosen with the mouse: a left click on the item.
const char* const QuitFromMenu = "wait 100\nmove 460 221\nclick left\nkey y\n";
const std::string Footer = "Press any key to proceed. Press ESC to quit help.";
// Where the pointer waits while a page shows: below the frame, right of the footer.
const char* const Aside = "move 630 345\n";

// The text row of menu item k, for a right click on it.
std::string ItemClick(int k) {
  return "move 460 " + std::to_string(10 + 16 * (k - 1) + 3) + "\nwait 60\nclick right\n";
}

const std::map<int, std::string> Headings = {
    {0, "     GENERAL MOUSE ASSISTANCE:"},   {1, "TO RETRIEVE A PUZZLE FILE:"},
    {2, "CHANGE PUZZLE DIMENSIONS :"},       {3, "TO CLEAR PUZZLE DIAGRAM:"},
    {7, "TO REDRAW THE DIAGRAM:"},           {8, "TO CLEAR AND RESTART PROGRAM:"},
    {10, "MOVE DATA IN ALL SQUARES:"},       {11, "MOVE DATA IN MARKED SQUARES:"},
    {13, "PRINT PUZZLE:"},                   {14, "EXIT : Quit program without saving."}};

// Title, frame and footer of every page, with the title in `titleInk`.
void ExpectPageFrame(const Snap& snap, uint32_t titleInk) {
  uint32_t ink = 0;
  EXPECT_EQ(HelpRow(snap, 2, 32, 49), "PLORIN HELP SCREEN");
  HelpCell(snap, 32, 2, &ink);
  EXPECT_EQ(ink, titleInk);
  EXPECT_EQ(HelpRow(snap, 3, 19, 62), "\xC9" + std::string(42, '\xCD') + "\xBB");
  EXPECT_EQ(HelpRow(snap, 22, 19, 62), "\xC8" + std::string(42, '\xCD') + "\xBC");
  for (int row = 4; row <= 21; row++) {
    EXPECT_EQ(HelpCell(snap, 19, row, &ink), '\xBA');
    EXPECT_EQ(ink, Rgb::LightGreen);
    EXPECT_EQ(HelpCell(snap, 62, row), '\xBA');
  }
  EXPECT_EQ(HelpRow(snap, 24, 1, 49), Footer);
  HelpCell(snap, 1, 24, &ink);
  EXPECT_EQ(ink, Rgb::LightRed);
}

bool SamePicture(const Snap& a, const Snap& b) { return a.width > 0 && a.rgb == b.rgb; }

TEST(HelpPages, HFromTheTitleScreenPagesThroughAllTenInOrder) {
  const int order[10] = {0, 11, 10, 3, 2, 1, 7, 13, 8, 14};
  std::string script = "wait 100\nsnap title.png\nkey h\n";
  for (int i = 0; i < 10; i++)
    script += "snap p" + std::to_string(i) + ".png\n" + (i % 2 ? "key Enter\n" : "key x\n");
  script += "wait 50\nsnap back.png\nkey n\n" + std::string(QuitFromMenu);
  HeadlessRun run = RunHeadless(script);
  ASSERT_EQ(run.status, 0) << run.err;
  for (int i = 0; i < 10; i++) {
    Snap page = LoadSnap(run.path("p" + std::to_string(i) + ".png"));
    EXPECT_EQ(HelpHeading(page), Headings.at(order[i])) << "page " << i + 1;
    ExpectPageFrame(page, Rgb::White);  // colour 15 is still white at the first title screen
  }
  // The question is still there, drawn once: the title screen is exactly as before.
  EXPECT_TRUE(SamePicture(LoadSnap(run.path("title.png")), LoadSnap(run.path("back.png"))));
}

TEST(HelpPages, EscOnAPageEndsTheSequenceAndTheNextKeyAnswersTheQuestion) {
  HeadlessRun run = RunHeadless(
      "wait 100\nsnap title.png\nkey h\nkey Enter\nsnap second.png\nkey Esc\nwait 50\n"
      "snap back.png\nkey y\nwait 50\nsnap dialog.png\nkey Enter\nkey Enter\nkey x\n" +
      std::string(QuitFromMenu));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(HelpHeading(LoadSnap(run.path("second.png"))), Headings.at(11));
  EXPECT_TRUE(SamePicture(LoadSnap(run.path("title.png")), LoadSnap(run.path("back.png"))));
  Snap dialog = LoadSnap(run.path("dialog.png"));
  EXPECT_TRUE(ShowsText8(dialog, 60, 130, "Squares across (min. 5; max. 23) : 21", Rgb::Blue,
                         Rgb::Brown));
}

// The working screen with something on it: a filled square, a letter, a marked square.
const std::string BusyScreen =
    "key n\nwait 100\n"
    "move 50 30\nclick left\n"
    "move 100 75\nkey a\n"
    "move 140 40\nclick left right\n";

struct ClickCase {
  const char* name;
  std::string where;  // the right click
  int page;           // whose heading shows
  const char* closeKey;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class RightClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(RightClick, ShowsThePageThenTheWorkingScreenUnchanged) {
  const ClickCase& c = GetParam();
  // The pointer goes back to the click's place before the last snap, so both snaps show it
  // in the same place and shape.
  std::string back = c.where.substr(0, c.where.find('\n') + 1);
  HeadlessRun run = RunHeadless(BusyScreen + c.where.substr(0, c.where.find("click")) +
                                "snap before.png\nclick right\n" + Aside + "snap page.png\nkey " +
                                c.closeKey + "\n" + back + "wait 100\nsnap after.png\n" +
                                QuitFromMenu);
  ASSERT_EQ(run.status, 0) << run.err;
  Snap page = LoadSnap(run.path("page.png"));
  EXPECT_EQ(HelpHeading(page), Headings.at(c.page));
  ExpectPageFrame(page, Rgb::BrightRed);  // colour 15 shows bright red on the working screen
  Snap before = LoadSnap(run.path("before.png")), after = LoadSnap(run.path("after.png"));
  EXPECT_TRUE(SamePicture(before, after));
  EXPECT_EQ(Tones(run), Cues({0}));  // a help page runs no command: only the exit question
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RightClick,
    ::testing::Values(ClickCase{"ClearNumbers", ItemClick(12), 3, "Enter"},
                      ClickCase{"ClearDiagram", ItemClick(3), 3, "Esc"},
                      ClickCase{"Retrieve", ItemClick(1), 1, "x"},
                      ClickCase{"Save", ItemClick(9), 1, "Enter"},
                      ClickCase{"Exit", ItemClick(14), 14, "Esc"},
                      ClickCase{"Restart", ItemClick(8), 8, "Enter"},
                      ClickCase{"BesideTheMenu", "move 620 300\nwait 60\nclick right\n", 0, "Enter"},
                      ClickCase{"BelowTheMenu", "move 500 232\nwait 60\nclick right\n", 0, "Enter"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpPages, ClearItemsShareOnePageAsDoRetrieveAndSave) {
  std::string script = "key n\n";
  for (int k : {3, 4, 5, 6, 12, 1, 9})
    script += ItemClick(k) + Aside + "snap item" + std::to_string(k) + ".png\nkey Enter\n";
  HeadlessRun run = RunHeadless(script + QuitFromMenu);
  ASSERT_EQ(run.status, 0) << run.err;
  auto text = [&](int k) { return HelpText(LoadSnap(run.path("item" + std::to_string(k) + ".png"))); };
  auto clearing = text(3);
  EXPECT_EQ(clearing[0], Headings.at(3));
  EXPECT_EQ(clearing[10], "     are cleared.");
  for (int k : {4, 5, 6, 12}) EXPECT_EQ(text(k), clearing) << "item " << k;
  auto files = text(1);
  EXPECT_EQ(files[0], Headings.at(1));
  EXPECT_EQ(text(9), files);
}

TEST(HelpPages, ALongPageLeavesNothingUnderAShortOne) {
  HeadlessRun run = RunHeadless("key n\n" + ItemClick(2) + Aside + "snap long.png\nkey Enter\n" +
                                ItemClick(14) + Aside + "snap short.png\nkey Enter\n" + QuitFromMenu);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(HelpText(LoadSnap(run.path("long.png")))[12], "  data may be lost.");
  std::vector<std::string> want(18);
  want[0] = "EXIT : Quit program without saving.";
  Snap shortPage = LoadSnap(run.path("short.png"));
  EXPECT_EQ(HelpText(shortPage), want);
  ExpectPageFrame(shortPage, Rgb::BrightRed);
}

}  // namespace
