#include "platform/keyboard_bios.h"

#include "platform/host.h"
#include "platform/input.h"

namespace {

// An empty buffer: the host waits until a key or a quit request comes in.
void WaitForInput() {
  // Without a host nobody can type: an empty buffer here is the caller's mistake.
  if (!TheHost) Halt(3);
  InputNotPolling();
  TheHost->WaitForKey();
}

}  // namespace

KeyPress BiosReadKey() {
  while (Pc.Keys.empty()) WaitForInput();
  KeyPress k = Pc.Keys.front();
  Pc.Keys.pop_front();
  return k;
}

bool BiosWaitKeyOrQuit() {
  while (Pc.Keys.empty() && !InputQuitPending()) WaitForInput();
  return InputQuitPending();
}
