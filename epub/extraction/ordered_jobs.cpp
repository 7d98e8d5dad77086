#include "epub/extraction/ordered_jobs.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace lintwick::epub {

namespace {

class JobRun {
 public:
  JobRun(std::size_t count, const std::function<void(std::size_t, unsigned)>& job,
         const std::function<void(std::size_t)>& finished)
      : count_(count),
        job_(job),
        finished_(finished),
        first_failed_(count),
        done_(std::make_unique<std::atomic<bool>[]>(count)) {}

  // Takes jobs until none is left or a failure makes the rest pointless.
  void Work(unsigned thread) {
    for (;;) {
      const std::size_t index = next_.fetch_add(1);
      if (index >= count_ || index > first_failed_.load()) return;
      try {
        job_(index, thread);
        done_[index].store(true, std::memory_order_release);
      } catch (...) {
        Fail(index, std::current_exception());
      }
      if (thread == 0) ReportFinished();
    }
  }

  // Stops every thread from taking another job: for a failure outside the jobs.
  void Abandon() { next_.store(count_); }

  // What the last Work calls left to report, then the first failure if there is one.
  void End() {
    ReportFinished();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void Fail(std::size_t index, std::exception_ptr error) {
    const std::lock_guard lock(failure_mutex_);
    if (index < first_failed_.load()) {
      first_failed_.store(index);
      failure_ = std::move(error);
    }
  }

  void ReportFinished() {
    while (reported_ < count_ && reported_ < first_failed_.load() &&
           done_[reported_].load(std::memory_order_acquire)) {
      finished_(reported_++);
    }
  }

  const std::size_t count_;
  const std::function<void(std::size_t, unsigned)>& job_;
  const std::function<void(std::size_t)>& finished_;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::size_t> first_failed_;
  std::unique_ptr<std::atomic<bool>[]> done_;
  std::mutex failure_mutex_;
  std::exception_ptr failure_;
  std::size_t reported_ = 0;  // the caller's thread's alone
};

}  // namespace

void RunOrderedJobs(std::size_t count, unsigned threads,
                    const std::function<void(std::size_t index, unsigned thread)>& job,
                    const std::function<void(std::size_t index)>& finished) {
  JobRun run(count, job, finished);
  std::vector<std::jthread> helpers;
  for (unsigned thread = 1; thread < threads && thread < count; ++thread) {
    try {
      helpers.emplace_back([&run, thread] { run.Work(thread); });
    } catch (const std::system_error&) {
      break;  // the threads that did start share the jobs
    }
  }
  try {
    run.Work(0);
  } catch (...) {  // from `finished`: the helpers stop after their current job
    run.Abandon();
    throw;
  }
  helpers.clear();  // joins them
  run.End();
}

}  // namespace lintwick::epub
