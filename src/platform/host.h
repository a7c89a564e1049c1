// The host under the emulated PC: a real window (SDL) or the headless script runner.
// The emulated PC calls it at every poll and every wait; the program never sees it.
#pragma once
#include <chrono>
#include <string>

#include "platform/pc.h"

struct Host {
  virtual ~Host() = default;
  // Graphics adapter: false when there is no screen to be had (initgraph then fails).
  virtual bool OpenScreen() = 0;
  virtual void CloseScreen() = 0;
  // Mouse driver present?
  virtual bool MousePresent() = 0;
  // One mouse poll or key test: take in input, show the picture if it changed.
  virtual void Poll() = 0;
  // A test for a waiting key; by default the same as a poll.
  virtual void KeyTest() { Poll(); }
  // A blocking key read found the key buffer empty: wait until a key is there, or until a
  // quit request comes in (the wait then returns with the buffer still empty).
  virtual void WaitForKey() = 0;
  // The program set the pointer position (already clamped and stored in the PC).
  virtual void PointerMoved() = 0;
  // Speaker: a tone of hz for ms, blocking; a delay of ms.
  virtual void Tone(int hz, int ms) = 0;
  virtual void Delay(int ms) = 0;
  // The title of the window (or the page), UTF-8; hosts without one keep it to themselves.
  virtual void ShowTitle(const std::string& title) { (void)title; }
  // A file is about to be read, written or looked at, or another program run: what the host
  // keeps back for a file of its own goes out first, so nobody sees that file behind.
  virtual void BeforeFileAccess() {}
  // The host's clock in milliseconds, for the input's timing (event stamps are on it too):
  // the machine's steady clock unless the host keeps time of its own.
  virtual long Milliseconds() {
    using namespace std::chrono;
    return long(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
};

// The host in charge; set once by the host's main before the program starts.
extern Host* TheHost;

inline void HostBeforeFileAccess() {
  if (TheHost) TheHost->BeforeFileAccess();
}
