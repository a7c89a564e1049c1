// The headless host: the program on a virtual clock, driven by an event script.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/pc.h"

enum class StepKind { Move, Down, Up, UpAll, Keys, Wait, Snap, Title, Close, PanelText, PanelSnap, ClueClick };

struct ScriptStep {
  StepKind kind;
  int x = 0, y = 0;               // Move
  std::vector<int> buttons;       // Down, Up: 0 left, 1 right, 2 middle
  std::vector<KeyPress> keys;     // Keys: all enter the buffer at once
  int ms = 0;                     // Wait
  std::string file;               // Snap, Title, PanelText, PanelSnap
  int width = 0, height = 0;      // PanelSnap: the panel's size in pixels
  int list = 0, number = 0;       // ClueClick: 0 Across, 1 Down; the clue's number
  int line = 0;                   // line of the script, for messages
};

// The steps of a script, one at a time, as the runner takes them: memory for one step, not
// for the whole script. The text must outlive the reader.
class ScriptReader {
 public:
  // checkOnly: the lines are only checked (CheckScript), the steps they give not kept.
  explicit ScriptReader(std::string_view text, bool checkOnly = false);
  // The next step; false at the end, or at a line that is not understood (Failed(), and
  // error names the line).
  bool Next(ScriptStep& step, std::string& error);
  bool Failed() const { return failed_; }

 private:
  enum class Expanding { Nothing, Keys, Text, Release };
  bool Expand(ScriptStep& step, std::string& error);
  bool Buttons(std::string_view cmd, ScriptStep& step, std::string& error);
  bool FileStep(StepKind kind, std::string_view usage, ScriptStep& step, std::string& error);
  // The message "line N: " why word ": " and the line.
  bool Fail(std::string_view why, std::string_view word, std::string& error);

  std::string_view text_;
  bool checkOnly_ = false;
  size_t pos_ = 0;
  int lineNo_ = 0;
  std::string_view raw_, line_;  // the line being read, as written and from its command on
  size_t at_ = 0;                // where in line_ the next word or character starts
  Expanding expanding_ = Expanding::Nothing;
  bool failed_ = false;
};

// Parses a script; false with a message naming the line when a line is not understood.
bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);
// The same check without keeping the steps.
bool CheckScript(std::string_view text, std::string& error);

// The longest script the runner reads.
constexpr size_t MaxScriptBytes = size_t(64) << 20;
// Reads a script file; false with the reason when it is not readable, is a folder, a FIFO or
// a socket (what is not a file on a disk may never end, or block at its opening: a FIFO
// without a writer), or runs past MaxScriptBytes (an endless device like /dev/zero too).
bool ReadScript(const std::string& name, std::string& text, std::string& error);
// The --pace value: decimal digits only, 0 to 100000 ms.
bool ParsePace(const std::string& text, int& ms);

struct HeadlessOptions {
  bool noGraphics = false;
  bool noMouse = false;
  int paceMs = 30;
  std::string soundLog;  // "" records nothing
};

struct HeadlessHost : Host {
  // script: a text CheckScript took; its steps are read as they come due.
  HeadlessHost(std::string script, const HeadlessOptions& options);
  // steps: parsed before (ParseScript).
  HeadlessHost(std::vector<ScriptStep> steps, const HeadlessOptions& options);
  ~HeadlessHost() override;
  // The sound log could not be created; the reason in soundLogError.
  bool SoundLogFailed() const { return !options.soundLog.empty() && !soundLog; }
  std::string soundLogError;
  // The tones kept back go into the sound log; false with the reason in soundLogError when
  // they cannot be written.
  bool FlushSoundLog();

  bool OpenScreen() override { return !options.noGraphics; }
  void CloseScreen() override {}
  bool MousePresent() override { return !options.noMouse; }
  void Poll() override;
  void KeyTest() override;
  void WaitForKey() override;
  void PointerMoved() override {}
  void Tone(int hz, int ms) override;
  void Delay(int ms) override { now += ms; }
  long Milliseconds() override { return now; }
  void ShowTitle(const std::string& t) override { title = t; }
  void BeforeFileAccess() override { FlushSoundLogOrHalt(); }

  long now = 0;  // virtual time in ms
  std::string title = "PLORIN";  // what a window's title bar would show

 private:
  // The script's steps: whether one is left, the next one, taking it.
  bool StepsLeft() const { return haveAhead; }
  const ScriptStep& Ahead() const { return ahead; }
  void TakeAhead(ScriptStep& step);
  bool ReadStep(ScriptStep& step);
  void ScheduleNext(long from);
  void SetMarks();
  void TakeDueSteps();
  void Take(const ScriptStep& step);
  [[noreturn]] void Stop(const char* why);
  void FlushSoundLogOrHalt();

  std::string script;
  ScriptReader reader;
  std::vector<ScriptStep> given;  // the steps when given parsed; then script stays empty
  size_t givenNext = 0;
  ScriptStep ahead;
  bool haveAhead = false;
  ScriptStep current, spare;  // the step being taken; a wait passed over
  bool taking = false;        // a step is being taken
  std::string readError;
  HeadlessOptions options;
  long due = 0;
  long endAt = 0;  // with no step left, the program must have ended by then
  // Polls and key tests before these times only let time pass (SetMarks, whenever the
  // step ahead, due or endAt change).
  long pollMark = 0, keyTestMark = 0;
  FILE* soundLog = nullptr;
  // A sound log that is a plain file of its own gets its lines in blocks: they are kept here
  // until the block is full, a file is touched (a script's file step, the program's files or
  // printer) or the run ends. Anything else (a pipe, a terminal, a device, the file standard
  // output or error go to) gets every line as its tone sounds.
  bool soundLogInBlocks = false;
  std::string soundPending;
};
