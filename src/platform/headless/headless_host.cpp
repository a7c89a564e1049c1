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

// Whether a word is the given name: a compare of known length, without a call.
template <size_t N>
bool Is(std::string_view word, const char (&name)[N]) {
  return word.size() == N - 1 && std::memcmp(word.data(), name, N - 1) == 0;
}

// A decimal number with an optional sign, -100000 to 100000000.
bool ParseInt(std::string_view s, int& value) {
  const char* first = s.data();
  const char* last = first + s.size();
  if (first != last && *first == '+') {
    first++;
    if (first != last && *first == '-') return false;  // one sign only
  }
  if (first == last || *first == '+') return false;
  const bool negative = *first == '-';
  if (negative) first++;
  if (first == last) return false;
  long v = 0;
  for (const char* p = first; p != last; p++) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + (*p - '0');
    if (v > 100000000) return false;  // out of range, however it goes on
  }
  if (negative) v = -v;
  if (v < -100000) return false;
  value = int(v);
  return true;
}

bool ParseButton(std::string_view s, int& b) {
  if (Is(s, "left")) b = 0;
  else if (Is(s, "right")) b = 1;
  else if (Is(s, "middle")) b = 2;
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
bool ParseKeyName(std::string_view keyName, KeyPress& key, bool& dropped) {
  dropped = false;
  int mods = 0;
  for (;;) {
    if (keyName.size() > 6 && keyName.starts_with("Shift+")) {
      mods |= ModShift;
      keyName.remove_prefix(6);
    } else if (keyName.size() > 5 && keyName.starts_with("Ctrl+")) {
      mods |= ModCtrl;
      keyName.remove_prefix(5);
    } else if (keyName.size() > 4 && keyName.starts_with("Alt+")) {
      mods |= ModAlt;
      keyName.remove_prefix(4);
    } else {
      break;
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
  struct Main {
    std::string_view name;
    uint8_t scan;
  };
  static constexpr Main mainNames[] = {{"Space", 0x39}, {"Enter", 0x1C}, {"Esc", 0x01},
                                       {"Backspace", 0x0E}, {"Tab", 0x0F}};
  for (const Main& m : mainNames) {
    if (keyName == m.name) {
      dropped = !BiosMainKey(m.scan, mods, key);
      return true;
    }
  }
  if (keyName.size() > 2 && keyName[0] == 'U' && keyName[1] == '+') {
    const std::string name(keyName);  // short names stay in the string itself
    char* end = nullptr;
    unsigned long u = std::strtoul(name.c_str() + 2, &end, 16);
    if (*end != 0) return false;
    dropped = !TypedChar(char32_t(u), key);
    return true;
  }
  if (!BiosNamedKey(keyName, mods, key)) return false;
  dropped = key.scan == 0 && key.ch == 0;
  return true;
}

// The same, remembered for the names last met: a script names a few keys many times.
bool ParseKey(std::string_view keyName, KeyPress& key, bool& dropped) {
  struct KnownKey {
    uint64_t name[2];  // the name's first and last bytes, overlapping: with its size, the name
    uint8_t size;      // 0: nothing known
    bool valid, dropped;
    KeyPress key;
  };
  static KnownKey known[256];
  const size_t n = keyName.size();
  if (n < 2 || n > sizeof known[0].name) return ParseKeyName(keyName, key, dropped);
  uint64_t name[2] = {0, 0};
  const char* p = keyName.data();
  if (n >= 8) {
    std::memcpy(&name[0], p, 8);
    std::memcpy(&name[1], p + n - 8, 8);
  } else if (n >= 4) {
    uint32_t first, last;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    name[0] = first, name[1] = last;
  } else {
    uint16_t first, last;
    std::memcpy(&first, p, 2);
    std::memcpy(&last, p + n - 2, 2);
    name[0] = first, name[1] = last;
  }
  const uint64_t mixed = (name[0] ^ (name[1] * 0x9E3779B97F4A7C15u)) * 0xD6E8FEB86659FD93u;
  KnownKey& k = known[(mixed >> 56) ^ n];
  if (k.size != n || k.name[0] != name[0] || k.name[1] != name[1]) {
    k.size = uint8_t(n);
    k.name[0] = name[0];
    k.name[1] = name[1];
    k.key = {};
    k.valid = ParseKeyName(keyName, k.key, k.dropped);
  }
  dropped = k.valid && k.dropped;
  if (k.valid) key = k.key;
  return k.valid;
}

// White space as the C locale has it.
struct SpaceTable {
  bool is[256];
  constexpr SpaceTable() : is() {
    is[uint8_t(' ')] = true;
    for (int c = '\t'; c <= '\r'; c++) is[c] = true;
  }
};
constexpr SpaceTable Spaces;
inline bool Space(char c) { return Spaces.is[uint8_t(c)]; }

// The next word of `line` from `at` on (words are split by white space); false at the end.
[[gnu::always_inline]] inline bool NextWord(std::string_view line, size_t& at, std::string_view& word) {
  const size_t n = line.size();
  const char* p = line.data();
  size_t i = at;
  while (i < n && Space(p[i])) i++;
  if (i >= n) {
    at = i;
    return false;
  }
  const size_t start = i;
  while (++i < n && !Space(p[i])) {
  }
  at = i;
  word = std::string_view(p + start, i - start);
  return true;
}

// Whether another word follows from `at` on (nothing is taken).
bool MoreWords(std::string_view line, size_t at) {
  while (at < line.size() && Space(line[at])) at++;
  return at < line.size();
}

// The character of one UTF-8 sequence (a lead byte and the continuation bytes after it),
// as DecodeUtf8 gives it: false for a stray continuation byte, a byte no sequence starts
// with, or a sequence cut short.
bool DecodeSequence(std::string_view bytes, char32_t& u) {
  size_t extra;
  char32_t cp;
  if (!Utf8Lead(uint8_t(bytes[0]), extra, cp) || bytes.size() <= extra) return false;
  for (size_t j = 1; j <= extra; j++) cp = cp << 6 | (uint8_t(bytes[j]) & 0x3Fu);
  u = cp;
  return true;
}

// A step made empty again, keeping the memory of its lists: the runner reads one step at a
// time into the same record.
void ClearStep(ScriptStep& step) {
  step.kind = StepKind::Move;
  step.x = step.y = 0;
  step.buttons.clear();
  step.keys.clear();
  step.ms = 0;
  step.file.clear();
  step.width = step.height = 0;
  step.list = step.number = 0;
  step.line = 0;
}

}  // namespace

ScriptReader::ScriptReader(std::string_view text, bool checkOnly) : text_(text), checkOnly_(checkOnly) {}

bool ScriptReader::Fail(std::string_view why, std::string_view word, std::string& error) {
  error = "line " + std::to_string(lineNo_) + ": ";
  error += why;
  error += word;
  error += ": ";
  error += raw_;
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
      std::string_view word;
      if (!NextWord(line_, at_, word)) break;
      KeyPress k{};
      bool dropped = false;
      if (!ParseKey(word, k, dropped)) return Fail("unknown key ", word, error);
      if (!dropped) step.keys.push_back(k);
      return true;
    }
    case Expanding::Text: {
      // One UTF-8 sequence at a time; those that give no character give no step.
      char32_t u = 0;
      bool any = false;
      while (at_ < line_.size() && !any) {
        size_t end = at_ + 1;
        while (end < line_.size() && (uint8_t(line_[end]) & 0xC0) == 0x80) end++;
        any = DecodeSequence(line_.substr(at_, end - at_), u);
        at_ = end;
      }
      if (!any) break;
      KeyPress k{};
      if (TypedChar(u, k)) step.keys.push_back(k);
      return true;
    }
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
    const char* lineStart = text_.data() + pos_;
    const void* newline = std::memchr(lineStart, '\n', text_.size() - pos_);
    const size_t end = newline ? size_t(static_cast<const char*>(newline) - text_.data()) : text_.size();
    raw_ = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    lineNo_++;
    if (!raw_.empty() && raw_.back() == '\r') raw_.remove_suffix(1);
    size_t start = 0;
    while (start < raw_.size() && (raw_[start] == ' ' || raw_[start] == '\t')) start++;
    if (start == raw_.size() || raw_[start] == '#') continue;
    line_ = raw_.substr(start);
    at_ = 0;
    std::string_view cmd, word;
    NextWord(line_, at_, cmd);
    ClearStep(step);
    step.line = lineNo_;
    switch (cmd.size()) {
      case 3:
        if (Is(cmd, "key")) {
          size_t probe = at_;
          if (!NextWord(line_, probe, word)) return Fail(cmd, " takes keys", error);
          if (checkOnly_) {
            // Every key of the line, as the steps would take them.
            while (NextWord(line_, at_, word)) {
              KeyPress k{};
              bool dropped = false;
              if (!ParseKey(word, k, dropped)) return Fail("unknown key ", word, error);
            }
            continue;
          }
          expanding_ = Expanding::Keys;
          continue;
        }
        break;
      case 4:
        if (Is(cmd, "move")) {
          step.kind = StepKind::Move;
          std::string_view x, y;
          if (!NextWord(line_, at_, x) || !NextWord(line_, at_, y) || MoreWords(line_, at_) ||
              !ParseInt(x, step.x) || !ParseInt(y, step.y))
            return Fail("move takes X Y", "", error);
          return true;
        }
        if (Is(cmd, "down")) return Buttons(cmd, step, error);
        if (Is(cmd, "type")) {
          // Every character of the rest of the line, the one after "type" being the space
          // that ends the command. A text is always understood.
          if (checkOnly_) continue;
          const size_t text = size_t(cmd.data() - line_.data()) + 5;
          line_ = text < line_.size() ? line_.substr(text) : std::string_view();
          at_ = 0;
          expanding_ = Expanding::Text;
          continue;
        }
        if (Is(cmd, "wait")) {
          step.kind = StepKind::Wait;
          std::string_view ms;
          if (!NextWord(line_, at_, ms) || MoreWords(line_, at_) || !ParseInt(ms, step.ms) || step.ms < 0)
            return Fail("wait takes MS", "", error);
          return true;
        }
        if (Is(cmd, "snap")) return FileStep(StepKind::Snap, "snap takes FILE", step, error);
        if (Is(cmd, "clue")) {
          step.kind = StepKind::ClueClick;
          std::string_view list, number;
          if (!NextWord(line_, at_, list) || !NextWord(line_, at_, number) || MoreWords(line_, at_) ||
              (!Is(list, "across") && !Is(list, "down")) || !ParseInt(number, step.number))
            return Fail("clue takes across|down N", "", error);
          step.list = Is(list, "across") ? 0 : 1;
          return true;
        }
        break;
      case 2:
        if (Is(cmd, "up")) return Buttons(cmd, step, error);
        break;
      case 5:
        if (Is(cmd, "click")) return Buttons(cmd, step, error);
        if (Is(cmd, "burst")) {
          step.kind = StepKind::Keys;
          bool any = false;
          while (NextWord(line_, at_, word)) {
            any = true;
            KeyPress k{};
            bool dropped = false;
            if (!ParseKey(word, k, dropped)) return Fail("unknown key ", word, error);
            if (!dropped && !checkOnly_) step.keys.push_back(k);
          }
          if (!any) return Fail(cmd, " takes keys", error);
          return true;
        }
        if (Is(cmd, "title")) return FileStep(StepKind::Title, "title takes FILE", step, error);
        if (Is(cmd, "panel")) return FileStep(StepKind::PanelText, "panel takes FILE", step, error);
        if (Is(cmd, "close")) {
          step.kind = StepKind::Close;
          return true;
        }
        break;
      case 9:
        if (Is(cmd, "panelsnap")) {
          step.kind = StepKind::PanelSnap;
          step.width = 320;
          step.height = 720;
          std::string_view file, w, h;
          if (!NextWord(line_, at_, file)) return Fail("panelsnap takes FILE [WIDTH HEIGHT]", "", error);
          step.file.assign(file);
          if (NextWord(line_, at_, w)) {
            if (!NextWord(line_, at_, h) || MoreWords(line_, at_) || !ParseInt(w, step.width) ||
                !ParseInt(h, step.height) || step.width < 100 || step.height < 100 || step.width > 4000 ||
                step.height > 4000)
              return Fail("panelsnap takes a size of 100 to 4000 pixels", "", error);
          }
          return true;
        }
        break;
      default:
        break;
    }
    return Fail("unknown command", "", error);
  }
}

// A `down`, `up` or `click` line: the buttons named.
bool ScriptReader::Buttons(std::string_view cmd, ScriptStep& step, std::string& error) {
  std::string_view word;
  while (NextWord(line_, at_, word)) {
    int b;
    if (!ParseButton(word, b)) return Fail("unknown button ", word, error);
    step.buttons.push_back(b);
  }
  if (Is(cmd, "up")) {
    step.kind = step.buttons.empty() ? StepKind::UpAll : StepKind::Up;
    return true;
  }
  if (step.buttons.empty()) return Fail(cmd, " takes buttons", error);
  step.kind = StepKind::Down;
  if (Is(cmd, "click") && !checkOnly_) expanding_ = Expanding::Release;
  return true;
}

// A line of a command and one file name.
bool ScriptReader::FileStep(StepKind kind, std::string_view usage, ScriptStep& step, std::string& error) {
  step.kind = kind;
  std::string_view file;
  if (!NextWord(line_, at_, file) || MoreWords(line_, at_)) return Fail(usage, "", error);
  step.file.assign(file);
  return true;
}

bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
  ScriptReader reader(text);
  ScriptStep step;
  while (reader.Next(step, error)) steps.push_back(step);
  return !reader.Failed();
}

bool CheckScript(std::string_view text, std::string& error) {
  ScriptReader reader(text, true);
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
  soundPending.reserve(65536 + 64);
  struct stat log;
  if (soundLog && ::fstat(fileno(soundLog), &log) == 0 && S_ISREG(log.st_mode)) {
    soundLogInBlocks = true;
    for (int fd : {1, 2}) {
      struct stat st;
      if (::fstat(fd, &st) == 0 && st.st_dev == log.st_dev && st.st_ino == log.st_ino) soundLogInBlocks = false;
    }
  }
  ScheduleNext(0);
}

HeadlessHost::~HeadlessHost() {
  if (soundLog) {
    FlushSoundLog();
    std::fclose(soundLog);
  }
}

bool HeadlessHost::FlushSoundLog() {
  const char* p = soundPending.data();
  size_t left = soundPending.size();
  while (left > 0) {
    const ssize_t n = ::write(fileno(soundLog), p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      soundLogError = std::strerror(errno);
      soundPending.clear();
      return false;
    }
    p += n;
    left -= size_t(n);
  }
  soundPending.clear();
  return true;
}

void HeadlessHost::FlushSoundLogOrHalt() {
  if (soundPending.empty() || FlushSoundLog()) return;
  std::fprintf(stderr, "plorin-headless: cannot write the sound log %s: %s\n", options.soundLog.c_str(),
               soundLogError.c_str());
  Halt(2);
}

bool HeadlessHost::ReadStep(ScriptStep& step) {
  if (givenNext < given.size()) {
    step = given[givenNext++];
    return true;
  }
  return reader.Next(step, readError);  // no error: the script was checked before
}

namespace {

// Two steps trade places, lists and all.
void SwapSteps(ScriptStep& a, ScriptStep& b) {
  std::swap(a.kind, b.kind);
  std::swap(a.x, b.x);
  std::swap(a.y, b.y);
  a.buttons.swap(b.buttons);
  a.keys.swap(b.keys);
  std::swap(a.ms, b.ms);
  a.file.swap(b.file);
  std::swap(a.width, b.width);
  std::swap(a.height, b.height);
  std::swap(a.list, b.list);
  std::swap(a.number, b.number);
  std::swap(a.line, b.line);
}

}  // namespace

// The step ahead goes into `step` (whose lists' memory the next step read reuses).
void HeadlessHost::TakeAhead(ScriptStep& step) {
  SwapSteps(step, ahead);
  haveAhead = ReadStep(ahead);
  SetMarks();
}

// From which time on a poll or a key test has more to do than let time pass.
void HeadlessHost::SetMarks() {
  pollMark = haveAhead ? due : endAt + 1;
  keyTestMark = haveAhead ? due + KeyTestGraceMs : endAt + 1;
}

// The next step is due a pace after `from`, or after the waits that stand before it.
void HeadlessHost::ScheduleNext(long from) {
  long delay = 0;
  bool waited = false;
  while (StepsLeft() && Ahead().kind == StepKind::Wait) {
    delay += Ahead().ms;
    waited = true;
    TakeAhead(spare);
  }
  due = from + (waited ? delay : options.paceMs);
  if (!StepsLeft()) endAt = (waited ? due : from) + 1000;
  SetMarks();
}

void HeadlessHost::TakeDueSteps() {
  while (StepsLeft() && now >= due) {
    if (taking) {
      // A step taken while another one is (the program polled from within it).
      ScriptStep step;
      TakeAhead(step);
      Take(step);
    } else {
      struct Taking {
        bool& flag;
        ~Taking() { flag = false; }
      } guard{taking};
      taking = true;
      TakeAhead(current);
      Take(current);
    }
    ScheduleNext(now);
  }
}

void HeadlessHost::Take(const ScriptStep& step) {
  if (step.kind == StepKind::Snap || step.kind == StepKind::Title || step.kind == StepKind::PanelText ||
      step.kind == StepKind::PanelSnap)
    FlushSoundLogOrHalt();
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
  FlushSoundLogOrHalt();
  std::fprintf(stderr, "plorin-headless: %s (virtual time %ld ms)\n", why, now);
  Halt(3);
}

// Steps are taken at mouse polls (and blocking key reads): the main loop polls the mouse
// at the start of every pass, so what the user does arrives there, and a key typed while
// the program idles is never the one a pass throws away at its end.
void HeadlessHost::Poll() {
  if (++now < pollMark) return;
  if (!StepsLeft()) Stop("the script has ended and the program is still running");
  TakeDueSteps();
}

// A key test lets time pass; it takes a step only when no mouse poll has come for a while
// (a program waiting on key tests alone still gets its keys).
void HeadlessHost::KeyTest() {
  if (++now < keyTestMark) return;
  if (!StepsLeft()) Stop("the script has ended and the program is still running");
  TakeDueSteps();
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
  if (soundLogInBlocks) {
    // As "%ld %d %d\n" writes them.
    char number[24];
    soundPending.append(number, std::to_chars(number, number + sizeof number, now).ptr);
    soundPending += ' ';
    soundPending.append(number, std::to_chars(number, number + sizeof number, hz).ptr);
    soundPending += ' ';
    soundPending.append(number, std::to_chars(number, number + sizeof number, ms).ptr);
    soundPending += '\n';
    if (soundPending.size() >= 65536) FlushSoundLogOrHalt();
  } else if (soundLog) {
    std::fprintf(soundLog, "%ld %d %d\n", now, hz, ms);
    if (std::fflush(soundLog) != 0) {
      std::fprintf(stderr, "plorin-headless: cannot write the sound log %s: %s\n",
                   options.soundLog.c_str(), std::strerror(errno));
      Halt(2);
    }
  }
  now += ms;
}
