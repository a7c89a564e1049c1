// The keyboard BIOS buffer of the emulated PC.
#pragma once
#include "platform/input.h"
#include "platform/pc.h"

// Interrupt 16h service 0: wait for a key press and remove it.
KeyPress BiosReadKey();
// The console's test for a waiting key (one poll of the host). Here, as the program makes
// it on every pass of its loop.
inline bool BiosKeyWaiting() {
  InputKeyTest();  // the program polls: a click let go now waits for its mouse poll
  return !Pc.Keys.empty();
}
// Waits until a key press is waiting or a quit request stands (the window's close button);
// true for the quit request. Nothing is removed.
bool BiosWaitKeyOrQuit();
