// The web host: the emulated PC's monitor, mouse, keyboard and speaker in a browser page.
// The page (page.js) queues the DOM's input events and draws the picture; this side takes
// the events in at every poll and waits, through ASYNCIFY, until the next event or its time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/paced_host.h"

// What the page hands over, one event at a time.
enum class PageEvent { None = 0, Motion = 1, Button = 2, Key = 3, FocusLost = 4, ClueClick = 20 };

struct WebHost final : PacedHost {
  WebHost();
  bool OpenScreen() override;
  void CloseScreen() override;
  bool MousePresent() override { return true; }
  void PointerMoved() override;
  void Tone(int hz, int ms) override;
  long Milliseconds() override;
  void ShowTitle(const std::string& title) override;

 protected:
  double Now() override;
  void TakeEvents(int waitMs, HostWaiting why, bool shown) override;
  bool ScreenOpen() const override { return open_; }
  void Present() override;
  int PollWaitMs() override;

 private:
  bool TakeWaiting();  // true when there was any
  void MouseAt(long time, int x, int y);

  bool open_ = false;
  std::vector<uint32_t> pixels_;  // the composed picture, then the same as R, G, B, A bytes
  int mouseX_ = -1, mouseY_ = -1;  // where the page last saw the mouse, screen pixels
};
