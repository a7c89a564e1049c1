// The Save and Retrieve dialogs in the PromptArea. A save goes to a new file beside the
// target and takes the target's place only when all of it is written, so that a failed
// save never costs the old file; a retrieve checks the whole file before the puzzle changes.
#include "puzzle/puzzle_file.h"

#include "dialogs/text_input.h"
#include "platform/code_page_437.h"
#include "platform/dos_files.h"
#include "platform/graphics_library.h"
#include "screen/diagram_view.h"
#include "screen/screen_layout.h"

bool RetrieveOk = false;

namespace {

void DrawFilePrompt(const char* prompt) {
  ClearPromptArea();
  setcolor(15);
  outtextxy(450, 240, prompt);
}

// Draws the prompt in a cleared PromptArea and takes a file name.
std::string AskFileName(const char* prompt) {
  DrawFilePrompt(prompt);
  moveto(450, 255);
  return EditLine("", 15, 1, 25);
}

// A name beside the target, in its folder, that no file has yet.
std::string TemporaryName(const std::string& target) {
  for (int k = 0;; k++) {
    std::string name = target + ".~" + IntToStr(k);
    DosFile probe;
    std::string error;
    if (!DosOpen(name, probe, error)) return name;
    DosClose(probe, error);
  }
}

// Writes the puzzle under name; the message of the failure when it could not.
bool WritePuzzleFile(const std::string& name, std::string& failure) {
  std::string text = PuzzleFileText(PuzzleGrid);
  std::string target;
  bool replaceable = DosReplaceable(name, target);
  // A device or a file we may not replace is written in place (or refused by the system).
  std::string temporary = replaceable ? TemporaryName(target) : target;
  DosFile file;
  std::string error;
  if (!DosCreate(temporary, file, error)) {
    failure = "Cannot create file.";
    return false;
  }
  bool written = DosWrite(file, text.data(), text.size(), error);
  bool closed = DosClose(file, error);
  if (!written || !closed) {
    if (replaceable) DosDelete(temporary);
    failure = "Cannot write file.";
    return false;
  }
  if (replaceable && !DosRename(temporary, target, error)) {
    DosDelete(temporary);
    failure = "Cannot create file.";
    return false;
  }
  return true;
}

long ReadFromDosFile(void* context, char* buffer, size_t size) {
  return DosRead(*static_cast<DosFile*>(context), buffer, size);
}

}  // namespace

void SavePuzzle() {
  std::string name = AskFileName("File to save (and ESC):");
  if (name.empty()) {
    ReportAndWait("", false);
    return;
  }
  std::string failure;
  if (WritePuzzleFile(name, failure))
    ReportAndWait("Saved " + name, false);
  else
    ReportAndWait(failure, true);
}

namespace {

const char RetrievePrompt[] = "File name (and ESC):";

void ReadNamedPuzzle(const std::string& name) {
  if (name.empty()) {
    ClearPromptArea();
    return;
  }
  DosFile file;
  std::string error;
  if (!DosOpen(name, file, error)) {
    ReportAndWait("Cannot find file.", true);
    return;
  }
  PuzzleFileResult result = ReadPuzzleFile(ReadFromDosFile, &file, PuzzleGrid);
  DosClose(file, error);
  if (result == PuzzleFileUnreadable) {
    ReportAndWait("Cannot find file.", true);
    return;
  }
  if (result == PuzzleFileWrongFormat) {
    ReportAndWait("Wrong file format.", true);
    return;
  }
  RetrieveOk = true;
  ClearPromptArea();
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
}

}  // namespace

void RetrievePuzzle() {
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  RetrieveOk = false;
  ReadNamedPuzzle(AskFileName(RetrievePrompt));
}

void RetrieveNamedPuzzle(const std::string& name) {
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  RetrieveOk = false;
  DrawFilePrompt(RetrievePrompt);
  // A name from outside is the host's (UTF-8), shown in code page 437 as far as it has the
  // characters; a path too long for the field shows its last part, as much as fits.
  std::string shown;
  for (char32_t u : DecodeUtf8(name)) {
    int c = UnicodeToCp437(u);
    shown += c > 0 ? char(c) : '?';
  }
  size_t fits = size_t((getmaxx() - 450) / textwidth("W"));
  if (shown.size() > fits) {
    size_t slash = shown.find_last_of('/');
    if (slash != std::string::npos) shown.erase(0, slash + 1);
    shown = shown.substr(0, fits);
  }
  outtextxy(450, 255, shown);
  ReadNamedPuzzle(name);
}
