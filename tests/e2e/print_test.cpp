// Menu command M as the user meets it: a puzzle made with mouse and keys, printed to a raw
// printer file, to a PDF file, and to destinations that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "working_script.h"

namespace {

// A 5 x 5 puzzle: (1, 1) number 1 and letter A, (2, 1) filled, (3, 1) number 12 and
// letter B, (5, 5) number 123 and no letter, (4, 4) marked.
const std::string MakePuzzle =
    "key y\nkey Del Del\ntype 5\nkey Enter\nkey Del Del\ntype 5\nkey Enter\nkey x\n" + MoveTo(1, 1) +
    "key Home\ntype 1\nkey Enter\nkey a\n" + MoveTo(2, 1) + "click left\n" + MoveTo(3, 1) +
    "key Home\ntype 12\nkey Enter\nkey b\n" + MoveTo(5, 5) + "key Home\ntype 123\nkey Enter\n" + MoveTo(4, 4) +
    "key PgDn\n";

// The command key with the pointer off the diagram, where keys choose commands.
const std::string PressM = "move 500 300\nkey m\n";

// What the printer receives for that puzzle, line by line.
std::string ExpectedBytes() {
  const std::string bar = "\xB3", blank = "   ", fill = "\xB2\xB2\xB2", underline = std::string(21, '_');
  auto raised = [](const std::string& n) { return "\x1BS0" + n + "\x1BT"; };
  auto letters = [&](const std::string& cells) { return cells + "\r" + underline + "\r\n"; };
  const std::string emptyRow = bar + blank + bar + blank + bar + blank + bar + blank + bar + blank + bar;
  std::string bytes = "\r\n" + underline + "\r\n";
  bytes += bar + raised("  1") + bar + fill + bar + raised(" 12") + bar + blank + bar + blank + bar + "\r\n";
  bytes += letters(bar + " A " + bar + fill + bar + " B " + bar + blank + bar + blank + bar);
  for (int row = 2; row <= 4; ++row) bytes += emptyRow + "\r\n" + letters(emptyRow);
  bytes += bar + blank + bar + blank + bar + blank + bar + blank + bar + raised("123") + bar + "\r\n";
  bytes += letters(emptyRow);
  return bytes;
}

HeadlessRun PrintRun(const std::string& body, const std::vector<std::string>& options) {
  HeadlessRun run = RunHeadless(MakePuzzle + body + QuitYes, options);
  EXPECT_EQ(run.status, 0) << run.err;
  return run;
}

// The puzzle on the screen as it was made.
void ExpectPuzzleKept(const Snap& s) {
  EXPECT_TRUE(NumberShown(s, 1, 1));
  EXPECT_TRUE(LetterShown(s, 1, 1, 'A'));
  EXPECT_TRUE(Filled(s, 2, 1));
  EXPECT_TRUE(NumberShown(s, 3, 1));
  EXPECT_TRUE(LetterShown(s, 3, 1, 'B'));
  EXPECT_TRUE(NumberShown(s, 5, 5));
  EXPECT_TRUE(MarkerShown(s, 4, 4));
  EXPECT_TRUE(OpenEmpty(s, 2, 2));
}

// After a print: InfoLine1 empty, the legend boxes in the prompt area, no report left.
void ExpectQuietAfter(const Snap& s) {
  EXPECT_EQ(ColoursIn(s, {450, 320, 639, 328}), Colours({Rgb::Blue})) << "InfoLine1 empty";
  EXPECT_TRUE(TextShown(s, 453, 257, "Diagram:", Rgb::LightGreen));
  EXPECT_TRUE(TextShown(s, 576, 257, "Menu:", Rgb::Yellow));
  EXPECT_EQ(ColoursIn(s, {450, 304, 639, 319}), Colours({Rgb::Blue})) << "nothing below the legends";
  EXPECT_EQ(ColoursIn(s, {632, 240, 639, 319}), Colours({Rgb::Blue}));
}

// A report alone in the prompt area: blue all round its two lines.
void ExpectReportAlone(const Snap& s) {
  EXPECT_EQ(ColoursIn(s, {450, 240, 639, 269}), Colours({Rgb::Blue}));
  EXPECT_EQ(ColoursIn(s, {450, 278, 639, 284}), Colours({Rgb::Blue}));
  EXPECT_EQ(ColoursIn(s, {450, 293, 639, 319}), Colours({Rgb::Blue}));
}

int CountHz(const HeadlessRun& run, int hz) {
  return int(std::count_if(run.tones.begin(), run.tones.end(), [&](const RecordedTone& t) { return t.hz == hz; }));
}

TEST(Print, RawBytesReachThePrinterFileUnchangedJobAfterJob) {
  HeadlessRun run = PrintRun(PressM + Park + "snap after.png\n" + PressM, {"--printer", "printer.prn"});
  EXPECT_EQ(ReadFile(run.path("printer.prn")), ExpectedBytes() + ExpectedBytes());
  Snap after = LoadSnap(run.path("after.png"));
  ExpectQuietAfter(after);
  ExpectPuzzleKept(after);
  EXPECT_TRUE(PointerShown(after, ArrowPicture, 625, 180)) << "the pointer is shown again";
}

TEST(Print, PdfFileIsNamedInAReport) {
  HeadlessRun run = PrintRun(PressM + "snap report.png\nkey x\n" + Park + "snap after.png\n", {"--printer", "puzzle.pdf"});
  EXPECT_EQ(ReadFile(run.path("puzzle.pdf")).compare(0, 5, "%PDF-"), 0);
  Snap report = LoadSnap(run.path("report.png"));
  EXPECT_TRUE(TextShown(report, 450, 270, "Saved puzzle.pdf", Rgb::BrightRed));
  EXPECT_TRUE(TextShown(report, 450, 285, "  Press any key ..", Rgb::BrightRed));
  ExpectReportAlone(report);
  EXPECT_EQ(ColoursIn(report, {450, 320, 639, 328}), Colours({Rgb::Blue})) << "InfoLine1 empty";
  Snap after = LoadSnap(run.path("after.png"));
  ExpectQuietAfter(after);
  ExpectPuzzleKept(after);
}

TEST(Print, UnwritableDestinationIsReportedWithCue1AndThePuzzleSurvives) {
  struct Case {
    const char* destination;
    const char* message;
  };
  HeadlessRun quiet = PrintRun("", {});
  for (const Case& c : {Case{"/nonexistent-dir/x.prn", "Printer not ready."},
                        Case{"/nonexistent/x.pdf", "Cannot write file."}}) {
    SCOPED_TRACE(c.destination);
    // After the report, the work goes on: square (3, 3) is filled.
    HeadlessRun run = PrintRun(PressM + "snap report.png\nkey x\n" + Park + "snap after.png\n" + MoveTo(3, 3) +
                              "click left\n" + Park + "snap later.png\n",
                          {"--printer", c.destination});
    Snap report = LoadSnap(run.path("report.png"));
    EXPECT_TRUE(TextShown(report, 450, 270, c.message, Rgb::BrightRed));
    EXPECT_TRUE(TextShown(report, 450, 285, "  Press any key ..", Rgb::BrightRed));
    ExpectReportAlone(report);
  ExpectReportAlone(report);
    ExpectPuzzleKept(report);
    Snap after = LoadSnap(run.path("after.png"));
    ExpectQuietAfter(after);
    ExpectPuzzleKept(after);
    Snap later = LoadSnap(run.path("later.png"));
    EXPECT_TRUE(Filled(later, 3, 3));
    ExpectPuzzleKept(later);
    // Cue 1 is one 392 Hz and one 262 Hz tone more than the same work without the print.
    EXPECT_EQ(CountHz(run, 392), CountHz(quiet, 392) + 1);
    EXPECT_EQ(CountHz(run, 262), CountHz(quiet, 262) + 1);
  }
}

TEST(Print, WithoutDestinationTheBytesGoNowhereSilently) {
  HeadlessRun run = PrintRun(PressM + Park + "snap after.png\n", {});
  Snap after = LoadSnap(run.path("after.png"));
  ExpectQuietAfter(after);
  ExpectPuzzleKept(after);
}

}  // namespace
