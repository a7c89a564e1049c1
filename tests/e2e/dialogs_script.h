// Script pieces and checks for the end-to-end runs of the dialogs: square numbers, puzzle
// files, data shifting and the dimension change.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "working_script.h"

// Every dialog script starts on the working screen; WorkingScreenScript holds the one
// prefix (the title screen's question) for all of them.
inline std::string DialogScript(const std::string& body) { return WorkingScreenScript(body); }

// Over the diagram: the point inside a square that the arrow keys use.
inline std::string OnSquare(int column, int row) { return MoveTo(column, row); }

// Off the diagram and off the menu, where a letter key runs its command.
inline const std::string MenuSide = "move 625 180\n";

// The puzzle saved under `name` at this point of the script (the "press any key" answered).
inline std::string SaveAs(const std::string& name) {
  return MenuSide + "key i\ntype " + name + "\nkey Enter\nkey Space\n";
}
inline std::string RetrieveFrom(const std::string& name) {
  return MenuSide + "key a\ntype " + name + "\nkey Enter\n";
}

// Letters typed into squares: each (column, row, letter).
struct Letter {
  int column, row;
  char letter;
};
inline std::string TypeInto(const std::vector<Letter>& squares) {
  std::string s;
  for (const Letter& t : squares) s += OnSquare(t.column, t.row) + "key " + t.letter + "\n";
  return s;
}

// Cue 1 (392 Hz then 262 Hz) in the sound log, counted; other tones are not counted.
inline int RefusalCount(const HeadlessRun& run) {
  int n = 0;
  for (size_t i = 0; i + 1 < run.tones.size(); i++)
    if (run.tones[i].hz == 392 && run.tones[i + 1].hz == 262 &&
        run.tones[i + 1].startMs == run.tones[i].startMs + run.tones[i].ms)
      n++, i++;
  return n;
}
inline int WarningCount(const HeadlessRun& run) {
  int n = 0;
  for (size_t i = 0; i + 1 < run.tones.size(); i++)
    if (run.tones[i].hz == 262 && run.tones[i + 1].hz == 392 &&
        run.tones[i + 1].startMs == run.tones[i].startMs + run.tones[i].ms)
      n++, i++;
  return n;
}

// A puzzle file's squares: (letter code, number) by [column][row], from 1.
struct FileGrid {
  int across = 0, down = 0;
  int letter[24][22] = {}, number[24][22] = {};
};

// Reads a file the program wrote (the writer's exact layout is checked elsewhere).
inline bool ReadSaved(const std::string& text, FileGrid& g) {
  if (text.rfind("PLORIN\r\n", 0) != 0) return false;
  std::istringstream in(text.substr(8));
  int reserved;
  if (!(in >> g.across >> g.down >> reserved)) return false;
  for (int c = 1; c <= g.across; c++)
    for (int r = 1; r <= g.down; r++)
      if (!(in >> g.letter[c][r] >> g.number[c][r])) return false;
  return true;
}

// The text of a puzzle file with every square open and empty but the ones given.
struct FileSquare {
  int column, row, letter, number;
};
inline std::string PuzzleText(int across, int down, const std::vector<FileSquare>& squares) {
  std::string s = "PLORIN\r\n" + std::to_string(across) + " " + std::to_string(down) + "  0\r\n";
  for (int c = 1; c <= across; c++)
    for (int r = 1; r <= down; r++) {
      int letter = 32, number = 0;
      for (const FileSquare& q : squares)
        if (q.column == c && q.row == r) letter = q.letter, number = q.number;
      s += std::to_string(letter) + " " + std::to_string(number) + " ";
    }
  return s;
}

// A message of the file dialogs at (450, 270), colour 15 (shown bright red).
inline bool MessageShown(const Snap& snap, const std::string& text) {
  return TextShown(snap, 450, 270, text, Rgb::BrightRed);
}
inline bool PressAnyKeyShown(const Snap& snap) {
  return TextShown(snap, 450, 285, "  Press any key ..", Rgb::BrightRed);
}
