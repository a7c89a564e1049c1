#include "platform/window/pages_ahead.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it
#endif

namespace {

// Less than this is mapped in about as fast as a thread is started.
constexpr size_t LeastBytes = size_t(1) << 20;
constexpr size_t Chunk = size_t(256) << 10;

}  // namespace

void PagesAhead::Start(void* start, size_t bytes) {
  Finish();
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  // Whole pages inside the pixels only.
  const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + page - 1) / page * page;
  const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) / page * page;
  if (to <= from || to - from < LeastBytes) return;
  // From the end backwards: the first present writes the pixels from the top, so the two
  // meet somewhere in the middle.
  helper_ = std::thread([from, to] {
    for (uintptr_t end = to; end > from;) {
      const uintptr_t begin = end - from > Chunk ? end - Chunk : from;
      if (madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) != 0) return;
      end = begin;
    }
  });
}

void PagesAhead::Finish() {
  if (helper_.joinable()) helper_.join();
}
