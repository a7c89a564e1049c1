// The pages of fresh memory the first present writes (the picture's buffer, the X shared
// memory SDL has just made for the window's pixels), mapped in by a helper thread while the
// host still talks to the display, so that the first present spends its time composing the
// picture rather than in page faults. What the memory holds is left as it is.
#pragma once
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

struct MemorySpan {
  void* start;
  size_t bytes;
  bool fromEnd;  // mapped in from its end backwards (it is written from the start meanwhile)
};

class PagesAhead {
 public:
  PagesAhead() = default;
  PagesAhead(const PagesAhead&) = delete;
  PagesAhead& operator=(const PagesAhead&) = delete;
  ~PagesAhead() { Finish(); }
  // Starts mapping in the whole pages of the spans, one after the other; nothing where the
  // system cannot.
  void Start(std::vector<MemorySpan> spans);
  // Stops the helper where it is and waits for it.
  void Finish();

 private:
  std::thread helper_;
  std::atomic<bool> stop_{false};
};
