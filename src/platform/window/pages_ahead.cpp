#include "platform/window/pages_ahead.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it
#endif

namespace {

// Less than this is mapped in about as fast as a thread is started.
constexpr size_t LeastBytes = size_t(256) << 10;
// Mapped in a piece at a time, the processor given up after each: on the processor the
// host's thread wakes on, the helper would otherwise keep it for a time slice.
constexpr size_t Chunk = size_t(64) << 10;

struct Pages {
  uintptr_t from, to;
  bool fromEnd;
};

// False where the system does not map pages in on request.
bool MapIn(uintptr_t from, uintptr_t to) {
  return madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0;
}

}  // namespace

void PagesAhead::Start(std::vector<MemorySpan> spans) {
  Finish();
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  std::vector<Pages> work;
  size_t total = 0;
  for (const MemorySpan& s : spans) {
    if (!s.start) continue;
    // Whole pages inside the span only.
    const uintptr_t from = (reinterpret_cast<uintptr_t>(s.start) + page - 1) / page * page;
    const uintptr_t to = (reinterpret_cast<uintptr_t>(s.start) + s.bytes) / page * page;
    if (to <= from) continue;
    work.push_back({from, to, s.fromEnd});
    total += to - from;
  }
  if (total < LeastBytes) return;
  stop_ = false;
  helper_ = std::thread([this, work] {
    // The host's own threads come first: this is only work done ahead.
    setpriority(PRIO_PROCESS, pid_t(gettid()), 19);
    for (const Pages& p : work) {
      for (uintptr_t done = 0; done < p.to - p.from;) {
        if (stop_.load(std::memory_order_relaxed)) return;
        const uintptr_t n = std::min<uintptr_t>(Chunk, p.to - p.from - done);
        const uintptr_t begin = p.fromEnd ? p.to - done - n : p.from + done;
        if (!MapIn(begin, begin + n)) return;
        done += n;
        sched_yield();
      }
    }
  });
}

void PagesAhead::Finish() {
  stop_ = true;  // what is not mapped in yet has been written by now, or is not needed
  if (helper_.joinable()) helper_.join();
}
