// The Save and Retrieve dialogs in the PromptArea. A save takes the old file's place only
// once all of it is written, wherever the folder allows (see DosSaveWhole); a retrieve
// checks the whole file before the puzzle changes.
#include "puzzle/puzzle_file.h"

#include "dialogs/text_input.h"
#include "platform/dos_files.h"
#include "platform/graphics_library.h"
#include "screen/screen_layout.h"

bool RetrieveOk = false;

namespace {

// Draws the prompt in a cleared PromptArea and takes a file name.
std::string AskFileName(const char* prompt) {
  ClearPromptArea();
  setcolor(15);
  outtextxy(450, 240, prompt);
  moveto(450, 255);
  return EditLine("", 15, 1, 25);
}

// Writes the puzzle under name; the message of the failure when it could not.
bool WritePuzzleFile(const std::string& name, std::string& failure) {
  std::string error;
  switch (DosSaveWhole(name, PuzzleFileText(PuzzleGrid), error)) {
    case DosSaved:
      return true;
    case DosCannotCreate:
      failure = "Cannot create file.";
      return false;
    case DosCannotWrite:
      failure = "Cannot write file.";
      return false;
  }
  return false;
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

void RetrievePuzzle() {
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  RetrieveOk = false;
  std::string name = AskFileName("File name (and ESC):");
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
