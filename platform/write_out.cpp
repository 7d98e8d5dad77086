// Many files' write-outs waited for side by side. A wait that still has to write a file out, or
// that flushes it whole, is mostly the disk's round trip, and one after another 10,000 of them
// cost that round trip 10,000 times. Sixteen waiters keep the disk's queue full instead: for
// 10,000 pages of 3 KB on a virtual disk, 0.28 s against 0.70 s for one waiter when each wait
// writes its file out, 0.60 s against 2.26 s when each flushes its file whole; more waiters
// gained nothing more.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/platform.h"
#include "platform/write_out.h"

namespace lintwick::platform {

namespace {

constexpr std::size_t kWaiters = 16;
// A waiter of its own costs more than it gains for fewer files than this: a 20-page book took
// 17 ms with one waiter and 20 ms with sixteen.
constexpr std::size_t kFilesPerWaiter = 64;

}  // namespace

std::optional<WriteOutFailure> WaitForWriteOut(const std::vector<std::string>& paths) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex failure_mutex;
  std::optional<WriteOutFailure> failure;
  const auto wait_for_next = [&] {
    while (!failed.load()) {
      const std::size_t index = next.fetch_add(1);
      if (index >= paths.size()) return;
      try {
        WaitForWriteOutOf(paths[index]);
      } catch (const OsError& error) {
        const std::lock_guard lock(failure_mutex);
        if (!failure || index < failure->index) failure = WriteOutFailure{index, error};
        failed = true;
      }
    }
  };
  {
    std::vector<std::jthread> waiters;
    const std::size_t planned = std::clamp<std::size_t>(
        (paths.size() + kFilesPerWaiter - 1) / kFilesPerWaiter, 1, kWaiters);
    const std::size_t helpers = planned - 1;
    waiters.reserve(helpers);
    try {
      for (std::size_t i = 0; i < helpers; ++i) waiters.emplace_back(wait_for_next);
    } catch (const std::system_error&) {
      // Fewer waiters than planned wait longer, no less surely.
    }
    wait_for_next();
  }
  return failure;
}

}  // namespace lintwick::platform
