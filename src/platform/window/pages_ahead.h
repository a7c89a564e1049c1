// The pages of a window's fresh pixels (the X shared memory SDL has just made for them),
// mapped in by a helper thread while the host still talks to the display, so that the
// first present spends its time composing the picture rather than in page faults. The
// pixels themselves are left as they are.
#pragma once
#include <cstddef>
#include <thread>

class PagesAhead {
 public:
  PagesAhead() = default;
  PagesAhead(const PagesAhead&) = delete;
  PagesAhead& operator=(const PagesAhead&) = delete;
  ~PagesAhead() { Finish(); }
  // Starts mapping in the pages of [start, start + bytes); nothing where the system cannot.
  void Start(void* start, size_t bytes);
  // Waits until the helper is done.
  void Finish();

 private:
  std::thread helper_;
};
