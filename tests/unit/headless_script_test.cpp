#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/code_page_437.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/pc.h"

namespace {

struct KeyCase {
  const char* keyName;
  uint8_t scan, ch;
};

// What `key K` puts into the BIOS buffer: the IBM PC's scan code and character, US layout.
const KeyCase KeyCases[] = {
    {"a", 0x1E, 'a'},          {"A", 0x1E, 'A'},         {"Shift+a", 0x1E, 'A'},
    {"Ctrl+a", 0x1E, 1},       {"Alt+a", 0x1E, 0},       {"Ctrl+z", 0x2C, 26},
    {"7", 0x08, '7'},          {"?", 0x35, '?'},         {"@", 0x03, '@'},
    {"$", 0x05, '$'},          {"[", 0x1A, '['},         {"Enter", 0x1C, 13},
    {"Ctrl+Enter", 0x1C, 10},  {"Esc", 0x01, 27},        {"Backspace", 0x0E, 8},
    {"Tab", 0x0F, 9},          {"Space", 0x39, ' '},     {"Up", 0x48, 0},
    {"Down", 0x50, 0},         {"Left", 0x4B, 0},        {"Right", 0x4D, 0},
    {"Home", 0x47, 0},         {"End", 0x4F, 0},         {"PgUp", 0x49, 0},
    {"PgDn", 0x51, 0},         {"Ins", 0x52, 0},         {"Del", 0x53, 0},
    {"F1", 0x3B, 0},           {"F10", 0x44, 0},         {"Shift+F1", 0x54, 0},
    {"KP8", 0x48, '8'},        {"KP4", 0x4B, '4'},       {"KP6", 0x4D, '6'},
    {"KP2", 0x50, '2'},        {"KP0", 0x52, '0'},       {"U+00E9", 0, 0x82},
    {"U+03B1", 0, 0xE0},       {"U+00DF", 0, 0xE1},      {"U+0041", 0x1E, 'A'},
    {"Ctrl+Left", 0x73, 0},    {"Alt+1", 0x78, 0},
};

TEST(HeadlessScript, KeysGiveTheBiosPairs) {
  for (const KeyCase& c : KeyCases) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript(std::string("key ") + c.keyName, steps, error)) << c.keyName << error;
    ASSERT_EQ(steps.size(), 1u) << c.keyName;
    ASSERT_EQ(steps[0].keys.size(), 1u) << c.keyName;
    EXPECT_EQ(steps[0].keys[0].scan, c.scan) << c.keyName;
    EXPECT_EQ(steps[0].keys[0].ch, c.ch) << c.keyName;
  }
}

TEST(HeadlessScript, CharacterWithoutCodeIsDropped) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("key U+20AC\ntype \xE2\x82\xAC" "b", steps, error)) << error;
  ASSERT_EQ(steps.size(), 3u);  // one step each, the euro sign giving nothing
  EXPECT_TRUE(steps[0].keys.empty());
  EXPECT_TRUE(steps[1].keys.empty());
  ASSERT_EQ(steps[2].keys.size(), 1u);
  EXPECT_EQ(steps[2].keys[0].ch, 'b');
}

TEST(HeadlessScript, LinesExpandToSteps) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("# comment\n\nclick left right\ntype a b\nburst a Enter\nkey x y\n"
                          "wait 40\nsnap s.png\nclose\nup\nmove 3 4\n",
                          steps, error))
      << error;
  ASSERT_EQ(steps.size(), 13u);
  EXPECT_EQ(steps[0].kind, StepKind::Down);
  EXPECT_EQ(steps[0].buttons, (std::vector<int>{0, 1}));
  EXPECT_EQ(steps[1].kind, StepKind::UpAll);
  EXPECT_EQ(steps[2].keys[0].ch, 'a');
  EXPECT_EQ(steps[3].keys[0].ch, ' ');
  EXPECT_EQ(steps[4].keys[0].ch, 'b');
  EXPECT_EQ(steps[5].keys.size(), 2u);  // the burst is one step
  EXPECT_EQ(steps[6].keys[0].ch, 'x');
  EXPECT_EQ(steps[7].keys[0].ch, 'y');
  EXPECT_EQ(steps[8].kind, StepKind::Wait);
  EXPECT_EQ(steps[8].ms, 40);
  EXPECT_EQ(steps[9].file, "s.png");
  EXPECT_EQ(steps[10].kind, StepKind::Close);
  EXPECT_EQ(steps[11].kind, StepKind::UpAll);
  EXPECT_EQ(steps[12].x, 3);
}

TEST(HeadlessScript, BadLinesAreNamed) {
  const char* bad[] = {"jump 1 2", "move 1", "click thumb", "key NoSuchKey", "wait x",
                       "snap", "down"};
  for (const char* line : bad) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseScript(std::string("move 1 1\n") + line, steps, error)) << line;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

// Pace on the virtual clock: each step is due 30 ms after the one before, taken at a poll.
TEST(HeadlessScript, StepsAreTakenAtPollsOnePaceApart) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("key a\nwait 100\nkey b\nkey c\n", steps, error));
  ResetPc();
  HeadlessHost host(std::move(steps), HeadlessOptions{});
  TheHost = &host;
  std::vector<long> arrivals;
  size_t seen = 0;
  while (arrivals.size() < 3) {
    host.Poll();
    if (Pc.Keys.size() > seen) {
      seen = Pc.Keys.size();
      arrivals.push_back(host.now);
    }
  }
  TheHost = nullptr;
  EXPECT_EQ(arrivals, (std::vector<long>{30, 130, 160}));
}

// Key tests let time pass but leave a due step to the next mouse poll, so the key that a
// menu-side pass drops at its end is never one typed while the program idles.
TEST(HeadlessScript, DueStepsWaitForTheNextMousePoll) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("key a\nkey b\n", steps, error));
  ResetPc();
  HeadlessHost host(std::move(steps), HeadlessOptions{});
  TheHost = &host;
  for (int i = 0; i < 35; i++) host.KeyTest();
  EXPECT_TRUE(Pc.Keys.empty());
  host.Poll();
  EXPECT_EQ(Pc.Keys.size(), 1u);
  // With no mouse poll at all, the key arrives once it is long overdue.
  for (int i = 0; i < 200 && Pc.Keys.size() < 2; i++) host.KeyTest();
  EXPECT_EQ(Pc.Keys.size(), 2u);
  TheHost = nullptr;
}

TEST(HeadlessScript, BlockingReadJumpsToTheNextStep) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("wait 500\nkey a\n", steps, error));
  ResetPc();
  HeadlessHost host(std::move(steps), HeadlessOptions{});
  TheHost = &host;
  host.WaitForKey();
  EXPECT_EQ(host.now, 500);
  ASSERT_EQ(Pc.Keys.size(), 1u);
  TheHost = nullptr;
}

TEST(HeadlessScript, ProgramStillPollingASecondAfterTheLastStepIsEnded) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("key a\n", steps, error));
  ResetPc();
  HeadlessHost host(std::move(steps), HeadlessOptions{});
  TheHost = &host;
  int status = -1;
  try {
    for (;;) host.Poll();
  } catch (const ProgramHalt& h) {
    status = h.status;
  }
  TheHost = nullptr;
  EXPECT_EQ(status, 3);
  EXPECT_EQ(host.now, 30 + 1001);
}

}  // namespace

namespace {

// The steps of a script as the host reads them from its text, one at a time.
std::vector<ScriptStep> ReadOneByOne(const std::string& text) {
  ScriptReader reader(text);
  std::vector<ScriptStep> steps;
  ScriptStep step;
  std::string error;
  while (reader.Next(step, error)) steps.push_back(step);
  EXPECT_FALSE(reader.Failed()) << error;
  return steps;
}

TEST(HeadlessScript, TypedTextIsDecodedAsAWholeLineWouldBe) {
  // é, a stray continuation byte, A, a sequence cut short by B, a lead byte at the end.
  const std::string text = "\xC3\xA9\xA9" "A\xE2\x82" "B\xF0";
  std::vector<char32_t> whole = DecodeUtf8(text);
  std::vector<ScriptStep> steps = ReadOneByOne("type " + text + "\n");
  ASSERT_EQ(steps.size(), whole.size());
  for (size_t i = 0; i < whole.size(); i++) {
    ASSERT_EQ(steps[i].keys.size(), 1u);
    EXPECT_EQ(steps[i].keys[0].ch, UnicodeToCp437(whole[i]));
  }
}

TEST(HeadlessScript, AHostOnTheTextTakesTheStepsAtTheSameTimes) {
  const std::string text = "key a\nwait 100\ntype bc\n\n# note\nburst d e\nwait 7\nkey f g\n";
  std::vector<long> times[2];
  for (int side = 0; side < 2; side++) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript(text, steps, error));
    ResetPc();
    std::unique_ptr<HeadlessHost> host =
        side == 0 ? std::make_unique<HeadlessHost>(std::move(steps), HeadlessOptions{})
                  : std::make_unique<HeadlessHost>(text, HeadlessOptions{});
    TheHost = host.get();
    size_t keys = 0;
    for (int i = 0; i < 400; i++) {
      host->Poll();
      if (Pc.Keys.size() != keys) times[side].push_back(host->now);
      keys = Pc.Keys.size();
    }
    TheHost = nullptr;
  }
  EXPECT_EQ(times[0], times[1]);
  EXPECT_EQ(times[0].size(), 6u);
}

}  // namespace

namespace {

// Numbers of move and wait: decimal, one sign at most, nothing after.
TEST(HeadlessScript, NumbersTakeOneSignAndDigitsOnly) {
  struct NumberCase {
    const char* text;
    bool good;
    int value;
  };
  const NumberCase cases[] = {{"5", true, 5},      {"+5", true, 5},     {"-5", true, -5},
                              {"007", true, 7},    {"+-5", false, 0},   {"-+5", false, 0},
                              {"++5", false, 0},   {"--5", false, 0},   {"5x", false, 0},
                              {"0x10", false, 0},  {"-", false, 0},     {"+", false, 0},
                              {"100000000", true, 100000000},          {"100000001", false, 0},
                              {"-100001", false, 0}, {"99999999999999999999", false, 0},
                              {"-100000", true, -100000}, {"-0", true, 0},
                              {"0000000000000000000042", true, 42}};
  for (const NumberCase& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    const bool good = ParseScript(std::string("move ") + c.text + " 1", steps, error);
    EXPECT_EQ(good, c.good) << c.text;
    if (good && c.good) {
      EXPECT_EQ(steps[0].x, c.value) << c.text;
    }
  }
}

}  // namespace

namespace {

// The check of a whole script names the same first fault, on the same line, as reading it
// step by step does.
TEST(HeadlessScript, TheCheckFindsWhatTheStepsFind) {
  const char* const scripts[] = {
      "key a\nkey b Foo c\nkey Bar\n",  "type abc\nkey\n",           "click left\nclick\n",
      "burst a\nburst a Shift+\n",     "key Ctrl+Alt+KP2 U+zz\n",   "type \xC3\n\tkey U+41 F11\n",
      "move 1 2\n\vtype x\nup left x\n", "key a\r\nsnap\r\n",         "key a b c\ntype d\nclose\n",
  };
  for (const char* text : scripts) {
    std::vector<ScriptStep> steps;
    std::string stepsError, checkError;
    const bool read = ParseScript(text, steps, stepsError);
    EXPECT_EQ(CheckScript(text, checkError), read) << text;
    EXPECT_EQ(checkError, stepsError) << text;
  }
}

// A sound log on a plain file gets its lines in blocks, and every line before a file is
// touched and at the end.
TEST(HeadlessScript, TheSoundLogHasEveryToneBeforeAFileIsTouched) {
  char pattern[] = "/tmp/plorin-tones-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string log = dir + "/tones.log";
  auto contents = [&log] {
    std::string text;
    if (FILE* f = std::fopen(log.c_str(), "rb")) {
      char buffer[256];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
      std::fclose(f);
    }
    return text;
  };
  {
    HeadlessOptions options;
    options.soundLog = log;
    ResetPc();
    HeadlessHost host(std::string("key a\n"), options);
    TheHost = &host;
    host.Tone(440, 10);
    host.Tone(-1, 20);
    HostBeforeFileAccess();
    EXPECT_EQ(contents(), "0 440 10\n10 -1 20\n");
    host.Tone(880, 5);
    EXPECT_TRUE(host.FlushSoundLog());
    EXPECT_EQ(contents(), "0 440 10\n10 -1 20\n30 880 5\n");
    host.Tone(220, 1);
    TheHost = nullptr;
  }
  EXPECT_EQ(contents(), "0 440 10\n10 -1 20\n30 880 5\n35 220 1\n");
  std::remove(log.c_str());
  rmdir(dir.c_str());
}

}  // namespace
