#include "platform/headless/headless_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/code_page_437.h"
#include "platform/input.h"
#include "platform/panel/clue_panel_picture.h"
#include "platform/pc_keyboard.h"
#include "platform/png_file.h"
#include "puzzle/published_puzzle.h"
#include "screen/clue_panel.h"

namespace {

constexpr long KeyTestGraceMs = 50;

// A decimal number with an optional sign, -100000 to 100000000.
bool ParseInt(const std::string& s, int& value) {
  const char* first = s.data();
  const char* last = first + s.size();
  if (first != last && *first == '+') {
    first++;
    if (first != last && *first == '-') return false;  // one sign only
  }
  if (first == last || *first == '+') return false;
  long v = 0;
  const auto [end, fault] = std::from_chars(first, last, v);
  if (fault != std::errc() || end != last || v < -100000 || v > 100000000) return false;
  value = int(v);
  return true;
}

bool ParseButton(const std::string& s, int& b) {
  if (s == "left") b = 0;
  else if (s == "right") b = 1;
  else if (s == "middle") b = 2;
  else return false;
  return true;
}

// A typed character: its US key where there is one, else scan code 0. False when code
// page 437 has no such character (it is dropped, as a keyboard would).
bool TypedChar(char32_t u, KeyPress& key) {
  int code = UnicodeToCp437(u);
  if (code < 0) return false;
  uint8_t scan = 0;
  bool shifted = false;
  if (code < 128 && UsKeyForChar(uint8_t(code), scan, shifted)) {
    key = {scan, uint8_t(code)};
  } else {
    key = {0, uint8_t(code)};
  }
  return true;
}

// One key of a `key` or `burst` line: modifiers, then a character or a name. `dropped`
// means the key exists but gives nothing the BIOS would store.
bool ParseKey(std::string keyName, KeyPress& key, bool& dropped) {
  dropped = false;
  int mods = 0;
  for (;;) {
    if (keyName.rfind("Shift+", 0) == 0 && keyName.size() > 6) {
      mods |= ModShift;
      keyName = keyName.substr(6);
    } else if (keyName.rfind("Ctrl+", 0) == 0 && keyName.size() > 5) {
      mods |= ModCtrl;
      keyName = keyName.substr(5);
    } else if (keyName.rfind("Alt+", 0) == 0 && keyName.size() > 4) {
      mods |= ModAlt;
      keyName = keyName.substr(4);
    } else {
      break;
    }
  }
  struct Main {
    const char* name;
    uint8_t scan;
  };
  static const Main mainNames[] = {{"Space", 0x39}, {"Enter", 0x1C}, {"Esc", 0x01},
                                   {"Backspace", 0x0E}, {"Tab", 0x0F}};
  for (const Main& m : mainNames) {
    if (keyName == m.name) {
      dropped = !BiosMainKey(m.scan, mods, key);
      return true;
    }
  }
  if (keyName.size() == 1 && keyName[0] > 32 && keyName[0] < 127) {
    uint8_t scan;
    bool shifted;
    if (!UsKeyForChar(uint8_t(keyName[0]), scan, shifted)) return false;
    if (mods == 0) {
      key = {scan, uint8_t(keyName[0])};
      return true;
    }
    dropped = !BiosMainKey(scan, mods | (shifted ? ModShift : 0), key);
    return true;
  }
  if (keyName.size() > 2 && keyName[0] == 'U' && keyName[1] == '+') {
    char* end = nullptr;
    unsigned long u = std::strtoul(keyName.c_str() + 2, &end, 16);
    if (*end != 0) return false;
    dropped = !TypedChar(char32_t(u), key);
    return true;
  }
  if (!BiosNamedKey(keyName, mods, key)) return false;
  dropped = key.scan == 0 && key.ch == 0;
  return true;
}

}  // namespace

ScriptReader::ScriptReader(std::string_view text) : text_(text) {}

namespace {

// White space as the C locale has it.
bool Space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The next word of `line` from `at` on (words are split by white space); false at the end.
bool NextWord(std::string_view line, size_t& at, std::string& word) {
  while (at < line.size() && Space(line[at])) at++;
  if (at >= line.size()) return false;
  const size_t start = at;
  while (at < line.size() && !Space(line[at])) at++;
  word.assign(line.substr(start, at - start));
  return true;
}

}  // namespace

namespace {

// A step made empty again, keeping the memory of its lists: the runner reads one step at a
// time into the same record.
void ClearStep(ScriptStep& step) {
  std::vector<int> buttons = std::move(step.buttons);
  std::vector<KeyPress> keys = std::move(step.keys);
  std::string file = std::move(step.file);
  step = ScriptStep{};
  buttons.clear();
  keys.clear();
  file.clear();
  step.buttons = std::move(buttons);
  step.keys = std::move(keys);
  step.file = std::move(file);
}

}  // namespace

bool ScriptReader::Fail(const std::string& why, std::string& error) {
  error = "line " + std::to_string(lineNo_) + ": " + why + ": " + std::string(raw_);
  failed_ = true;
  return false;
}

// One step of the line being expanded: a key of a `key` line, a character of a `type` line,
// the release of a `click`.
bool ScriptReader::Expand(ScriptStep& step, std::string& error) {
  ClearStep(step);
  step.line = lineNo_;
  step.kind = StepKind::Keys;
  switch (expanding_) {
    case Expanding::Release:
      expanding_ = Expanding::Nothing;
      step.kind = StepKind::UpAll;
      return true;
    case Expanding::Keys: {
      std::string word;
      if (!NextWord(line_, at_, word)) break;
      KeyPress k{};
      bool dropped = false;
      if (!ParseKey(word, k, dropped)) return Fail("unknown key " + word, error);
      if (!dropped) step.keys.push_back(k);
      return true;
    }
    case Expanding::Text:
      while (at_ < line_.size() && chars_.empty()) {
        // One UTF-8 sequence: a lead byte and the continuation bytes after it.
        size_t end = at_ + 1;
        while (end < line_.size() && (uint8_t(line_[end]) & 0xC0) == 0x80) end++;
        chars_ = DecodeUtf8(std::string(line_.substr(at_, end - at_)));
        std::reverse(chars_.begin(), chars_.end());
        at_ = end;
      }
      if (chars_.empty()) break;
      {
        KeyPress k{};
        if (TypedChar(chars_.back(), k)) step.keys.push_back(k);
        chars_.pop_back();
      }
      return true;
    case Expanding::Nothing:
      break;
  }
  expanding_ = Expanding::Nothing;
  return false;
}

bool ScriptReader::Next(ScriptStep& step, std::string& error) {
  if (failed_) return false;
  for (;;) {
    if (expanding_ != Expanding::Nothing) {
      if (Expand(step, error)) return true;
      if (failed_) return false;
    }
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    raw_ = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    lineNo_++;
    if (!raw_.empty() && raw_.back() == '\r') raw_.remove_suffix(1);
    const size_t start = raw_.find_first_not_of(" \t");
    if (start == std::string_view::npos || raw_[start] == '#') continue;
    line_ = raw_.substr(start);
    at_ = 0;
    std::string cmd;
    NextWord(line_, at_, cmd);
    ClearStep(step);
    step.line = lineNo_;
    std::string word;
    if (cmd == "move") {
      step.kind = StepKind::Move;
      std::string x, y;
      if (!NextWord(line_, at_, x) || !NextWord(line_, at_, y) || NextWord(line_, at_, word) ||
          !ParseInt(x, step.x) || !ParseInt(y, step.y))
        return Fail("move takes X Y", error);
      return true;
    }
    if (cmd == "down" || cmd == "up" || cmd == "click") {
      while (NextWord(line_, at_, word)) {
        int b;
        if (!ParseButton(word, b)) return Fail("unknown button " + word, error);
        step.buttons.push_back(b);
      }
      if (cmd == "up") {
        step.kind = step.buttons.empty() ? StepKind::UpAll : StepKind::Up;
        return true;
      }
      if (step.buttons.empty()) return Fail(cmd + " takes buttons", error);
      step.kind = StepKind::Down;
      if (cmd == "click") expanding_ = Expanding::Release;
      return true;
    }
    if (cmd == "key") {
      size_t probe = at_;
      if (!NextWord(line_, probe, word)) return Fail(cmd + " takes keys", error);
      expanding_ = Expanding::Keys;
      continue;
    }
    if (cmd == "burst") {
      step.kind = StepKind::Keys;
      bool any = false;
      while (NextWord(line_, at_, word)) {
        any = true;
        KeyPress k{};
        bool dropped = false;
        if (!ParseKey(word, k, dropped)) return Fail("unknown key " + word, error);
        if (!dropped) step.keys.push_back(k);
      }
      if (!any) return Fail(cmd + " takes keys", error);
      return true;
    }
    if (cmd == "type") {
      const size_t at = line_.find("type") + 4;
      line_ = at < line_.size() ? line_.substr(at + 1) : std::string_view();
      at_ = 0;
      chars_.clear();
      expanding_ = Expanding::Text;
      continue;
    }
    if (cmd == "wait") {
      step.kind = StepKind::Wait;
      std::string ms;
      if (!NextWord(line_, at_, ms) || NextWord(line_, at_, word) || !ParseInt(ms, step.ms) ||
          step.ms < 0)
        return Fail("wait takes MS", error);
      return true;
    }
    if (cmd == "snap") {
      step.kind = StepKind::Snap;
      if (!NextWord(line_, at_, step.file) || NextWord(line_, at_, word))
        return Fail("snap takes FILE", error);
      return true;
    }
    if (cmd == "title") {
      step.kind = StepKind::Title;
      if (!NextWord(line_, at_, step.file) || NextWord(line_, at_, word))
        return Fail("title takes FILE", error);
      return true;
    }
    if (cmd == "panel") {
      step.kind = StepKind::PanelText;
      if (!NextWord(line_, at_, step.file) || NextWord(line_, at_, word))
        return Fail("panel takes FILE", error);
      return true;
    }
    if (cmd == "panelsnap") {
      step.kind = StepKind::PanelSnap;
      step.width = 320;
      step.height = 720;
      if (!NextWord(line_, at_, step.file)) return Fail("panelsnap takes FILE [WIDTH HEIGHT]", error);
      std::string w, h;
      if (NextWord(line_, at_, w)) {
        if (!NextWord(line_, at_, h) || NextWord(line_, at_, word) || !ParseInt(w, step.width) ||
            !ParseInt(h, step.height) || step.width < 100 || step.height < 100 || step.width > 4000 ||
            step.height > 4000)
          return Fail("panelsnap takes a size of 100 to 4000 pixels", error);
      }
      return true;
    }
    if (cmd == "clue") {
      step.kind = StepKind::ClueClick;
      std::string list, number;
      if (!NextWord(line_, at_, list) || !NextWord(line_, at_, number) || NextWord(line_, at_, word) ||
          (list != "across" && list != "down") || !ParseInt(number, step.number))
        return Fail("clue takes across|down N", error);
      step.list = list == "across" ? 0 : 1;
      return true;
    }
    if (cmd == "close") {
      step.kind = StepKind::Close;
      return true;
    }
    return Fail("unknown command", error);
  }
}

bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
  ScriptReader reader(text);
  ScriptStep step;
  while (reader.Next(step, error)) steps.push_back(step);
  return !reader.Failed();
}

bool CheckScript(std::string_view text, std::string& error) {
  ScriptReader reader(text);
  ScriptStep step;
  while (reader.Next(step, error)) {
  }
  return !reader.Failed();
}

bool ReadScript(const std::string& name, std::string& text, std::string& error) {
  // Without O_NONBLOCK a FIFO with no writer would block the opening for ever.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    error = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    error = "is a folder, not a script";
    ok = false;
  } else if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
    error = "is a FIFO, not a plain file";
    ok = false;
  } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error = std::strerror(errno);
    ok = false;
  }
  text.clear();
  char buffer[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ok = false;
    } else if (text.size() + size_t(n) > MaxScriptBytes) {
      error = "longer than " + std::to_string(MaxScriptBytes >> 20) + " MiB, not a script";
      ok = false;
    } else {
      text.append(buffer, size_t(n));
    }
  }
  ::close(fd);
  if (!ok) text.clear();
  return ok;
}

bool ParsePace(const std::string& text, int& ms) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const long v = std::strtol(text.c_str(), nullptr, 10);
  if (v > 100000) return false;
  ms = int(v);
  return true;
}

HeadlessHost::HeadlessHost(std::vector<ScriptStep> s, const HeadlessOptions& o)
    : HeadlessHost(std::string(), o) {
  given = std::move(s);
  haveAhead = ReadStep(ahead);
  ScheduleNext(0);
}

HeadlessHost::HeadlessHost(std::string s, const HeadlessOptions& o)
    : script(std::move(s)), reader(script), options(o) {
  haveAhead = ReadStep(ahead);
  if (!options.soundLog.empty()) {
    soundLog = std::fopen(options.soundLog.c_str(), "w");
    if (!soundLog) soundLogError = std::strerror(errno);
  }
  ScheduleNext(0);
}

HeadlessHost::~HeadlessHost() {
  if (soundLog) std::fclose(soundLog);
}

bool HeadlessHost::ReadStep(ScriptStep& step) {
  if (givenNext < given.size()) {
    step = given[givenNext++];
    return true;
  }
  std::string error;  // none: the script was checked before
  return reader.Next(step, error);
}

ScriptStep HeadlessHost::TakeAhead() {
  ScriptStep step = std::move(ahead);
  haveAhead = ReadStep(ahead);
  return step;
}

// The next step is due a pace after `from`, or after the waits that stand before it.
void HeadlessHost::ScheduleNext(long from) {
  long delay = 0;
  bool waited = false;
  while (StepsLeft() && Ahead().kind == StepKind::Wait) {
    delay += Ahead().ms;
    waited = true;
    TakeAhead();
  }
  due = from + (waited ? delay : options.paceMs);
  if (!StepsLeft()) endAt = (waited ? due : from) + 1000;
}

void HeadlessHost::TakeDueSteps() {
  while (StepsLeft() && now >= due) {
    const ScriptStep step = TakeAhead();
    Take(step);
    ScheduleNext(now);
  }
}

void HeadlessHost::Take(const ScriptStep& step) {
  switch (step.kind) {
    case StepKind::Move:
      HostMouseMoved(step.x, step.y);
      break;
    case StepKind::Down:
      for (int b : step.buttons) HostMouseButton(b, true);
      break;
    case StepKind::Up:
      for (int b : step.buttons) HostMouseButton(b, false);
      break;
    case StepKind::UpAll:
      HostReleaseAllButtons();
      break;
    case StepKind::Keys:
      for (const KeyPress& k : step.keys) HostKeyPressed(k.scan, k.ch);
      break;
    case StepKind::Snap: {
      std::vector<uint32_t> rgb(size_t(ScreenWidth) * ScreenHeight);
      ComposePicture(rgb.data());
      std::string error;
      if (!WritePng(step.file, rgb.data(), ScreenWidth, ScreenHeight, &error)) {
        std::fprintf(stderr, "plorin-headless: line %d: cannot write the snap %s: %s\n",
                     step.line, step.file.c_str(), error.c_str());
        Halt(2);
      }
      break;
    }
    case StepKind::Title: {
      FILE* out = std::fopen(step.file.c_str(), "w");
      bool written = out && std::fprintf(out, "%s\n", title.c_str()) >= 0;
      if (out && std::fclose(out) != 0) written = false;
      if (!written) {
        std::fprintf(stderr, "plorin-headless: line %d: cannot write the title to %s\n", step.line,
                     step.file.c_str());
        Halt(2);
      }
      break;
    }
    case StepKind::Close:
      HostQuitRequest();
      break;
    case StepKind::PanelText: {
      FILE* out = std::fopen(step.file.c_str(), "wb");
      const std::string text = CluePanelText();
      if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "plorin-headless: line %d: cannot write the panel %s: %s\n", step.line,
                     step.file.c_str(), std::strerror(errno));
        Halt(2);
      }
      break;
    }
    case StepKind::PanelSnap: {
      // The panel as the window draws it beside the screen; a sheet without a source has none.
      std::vector<uint32_t> rgb(size_t(step.width) * size_t(step.height), 0);
      std::vector<CluePanelHit> hits;
      if (CluePanelVisible()) {
        CluePanelContent content;
        CluePanelContentNow(content);
        DrawCluePanelContent(content, rgb.data(), step.width, step.height, step.width, hits);
      }
      std::string error;
      if (!WritePng(step.file, rgb.data(), step.width, step.height, &error)) {
        std::fprintf(stderr, "plorin-headless: line %d: cannot write the snap %s: %s\n",
                     step.line, step.file.c_str(), error.c_str());
        Halt(2);
      }
      break;
    }
    case StepKind::ClueClick:
      // A click on the clue in the panel, where the panel is shown and lists the clue.
      if (CluePanelVisible()) CrossOffClue(ClueListKind(step.list), ClueIndex(ClueListKind(step.list), step.number));
      break;
    case StepKind::Wait:
      break;
  }
}

void HeadlessHost::Stop(const char* why) {
  std::fprintf(stderr, "plorin-headless: %s (virtual time %ld ms)\n", why, now);
  Halt(3);
}

void HeadlessHost::Tick() {
  now++;
  if (!StepsLeft() && now > endAt)
    Stop("the script has ended and the program is still running");
}

// Steps are taken at mouse polls (and blocking key reads): the main loop polls the mouse
// at the start of every pass, so what the user does arrives there, and a key typed while
// the program idles is never the one a pass throws away at its end.
void HeadlessHost::Poll() {
  Tick();
  TakeDueSteps();
}

// A key test lets time pass; it takes a step only when no mouse poll has come for a while
// (a program waiting on key tests alone still gets its keys).
void HeadlessHost::KeyTest() {
  Tick();
  if (StepsLeft() && now >= due + KeyTestGraceMs) TakeDueSteps();
}

void HeadlessHost::WaitForKey() {
  const bool quitBefore = InputQuitPending();
  while (Pc.Keys.empty() && !(InputQuitPending() && !quitBefore)) {
    if (!StepsLeft()) Stop("the program waits for a key and the script has ended");
    if (due > now) now = due;
    TakeDueSteps();
  }
}

void HeadlessHost::Tone(int hz, int ms) {
  if (soundLog) {
    std::fprintf(soundLog, "%ld %d %d\n", now, hz, ms);
    if (std::fflush(soundLog) != 0) {
      std::fprintf(stderr, "plorin-headless: cannot write the sound log %s: %s\n",
                   options.soundLog.c_str(), std::strerror(errno));
      Halt(2);
    }
  }
  now += ms;
}
