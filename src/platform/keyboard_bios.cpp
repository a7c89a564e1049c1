#include "platform/keyboard_bios.h"

#include "platform/host.h"

KeyPress BiosReadKey() {
  while (Pc.Keys.empty()) {
    // Without a host nobody can type: an empty buffer here is the caller's mistake.
    if (!TheHost) Halt(3);
    TheHost->WaitForKey();
  }
  KeyPress k = Pc.Keys.front();
  Pc.Keys.pop_front();
  return k;
}

bool BiosKeyWaiting() {
  if (TheHost) {
    Pc.Polling = true;  // the program polls: a click let go now waits for its mouse poll
    TheHost->KeyTest();
    Pc.Polling = false;
  }
  return !Pc.Keys.empty();
}

bool BiosWaitKeyOrQuit() {
  while (Pc.Keys.empty() && !Pc.QuitRequested) {
    if (!TheHost) Halt(3);
    TheHost->WaitForKey();
  }
  return Pc.QuitRequested;
}
