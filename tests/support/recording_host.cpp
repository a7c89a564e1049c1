#include "support/recording_host.h"

#include <gtest/gtest.h>

void RecordingHost::WaitForKey() {
  ADD_FAILURE() << "the program waits for a key and none is buffered";
  Halt(3);
}
