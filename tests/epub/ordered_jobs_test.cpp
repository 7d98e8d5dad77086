/*
 * Checks RunOrderedJobs, which runs numbered jobs on a given number of threads and reports each
 * finished one through a second callback. The jobs may overlap, but reports come in index order on
 * the calling thread, so the tests count job runs in atomics and collect reports in plain vectors.
 * The failure tests throw from a job or from a report and check which exception reaches the
 * caller, what was reported before it, and that the remaining jobs are not all run.
 */
#include "epub/extraction/ordered_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lintwick::epub {
namespace {

using namespace std::chrono_literals;

TEST(OrderedJobs, RunEveryJobOnceAndReportThemInOrderOnTheCallersThread) {
  for (const unsigned threads : {1u, 2u, 4u}) {
    constexpr std::size_t kCount = 2000;
    // An array, because atomics can be neither copied nor moved as a growing vector requires.
    // make_unique sets each counter to zero.
    const auto runs = std::make_unique<std::atomic<int>[]>(kCount);
    std::atomic<bool> thread_out_of_range = false;
    std::vector<std::size_t> finished;
    bool finished_elsewhere = false;
    const std::thread::id caller = std::this_thread::get_id();
    RunOrderedJobs(
        kCount, threads,
        [&](std::size_t index, unsigned thread) {
          // The second argument is the number of the thread running the job, and has to stay below
          // the thread count so that it can index data kept per thread.
          if (thread >= threads) thread_out_of_range = true;
          ++runs[index];
        },
        [&](std::size_t index) {
          if (std::this_thread::get_id() != caller) finished_elsewhere = true;
          finished.push_back(index);
        });
    for (std::size_t i = 0; i < kCount; ++i)
      ASSERT_EQ(runs[i], 1) << threads << " threads, job " << i;
    ASSERT_EQ(finished.size(), kCount) << threads << " threads";
    for (std::size_t i = 0; i < kCount; ++i) ASSERT_EQ(finished[i], i) << threads << " threads";
    EXPECT_FALSE(finished_elsewhere) << threads << " threads";
    EXPECT_FALSE(thread_out_of_range) << threads << " threads";
  }
}

TEST(OrderedJobs, OnOneThreadNothingRunsAfterAFailure) {
  std::vector<std::size_t> ran;
  std::vector<std::size_t> finished;
  try {
    RunOrderedJobs(
        10, 1,
        [&](std::size_t index, unsigned) {
          // Recorded before the throw, so job 3 appears in ran but not in finished, and job 4 in
          // neither.
          ran.push_back(index);
          if (index == 3) throw std::runtime_error("three");
        },
        [&](std::size_t index) { finished.push_back(index); });
    ADD_FAILURE() << "the failure was not passed on";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "three");
  }
  EXPECT_EQ(ran, (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(finished, (std::vector<std::size_t>{0, 1, 2}));
}

// Job 5 fails only after job 7 has failed: the failure reported is still job 5's, as if the jobs
// had run one after another, and what is reported finished stops before it.
TEST(OrderedJobs, TheFirstFailureInOrderWinsOverAnEarlierOneInTime) {
  constexpr std::size_t kCount = 1000;
  std::mutex mutex;
  std::condition_variable seven_failed_signal;
  bool seven_failed = false;
  bool seven_failed_before_five = false;
  std::atomic<std::size_t> started = 0;
  std::vector<std::size_t> finished;
  try {
    RunOrderedJobs(
        kCount, 3,
        [&](std::size_t index, unsigned) {
          ++started;
          if (index == 5) {
            std::unique_lock lock(mutex);
            // The time limit turns a missing second thread into a failed expectation below instead
            // of a hang. The predicate also covers job 7 having signalled before this wait began.
            seven_failed_before_five =
                seven_failed_signal.wait_for(lock, 10s, [&] { return seven_failed; });
            throw std::runtime_error("five");
          }
          if (index == 7) {
            {
              // The flag changes under the mutex, so the signal cannot fall unnoticed between job
              // 5's check and its sleep.
              const std::lock_guard lock(mutex);
              seven_failed = true;
            }
            seven_failed_signal.notify_all();
            throw std::runtime_error("seven");
          }
          // Slows the other jobs down, so that all 1000 cannot have started by the time the
          // failures stop the run.
          std::this_thread::sleep_for(1ms);
        },
        [&](std::size_t index) { finished.push_back(index); });
    ADD_FAILURE() << "the failure was not passed on";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "five");
  }
  // Without a second thread job 7 never starts while job 5 waits, and the order of the
  // failures shows nothing.
  EXPECT_TRUE(seven_failed_before_five) << "job 7 did not run beside job 5";
  EXPECT_EQ(finished, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  EXPECT_LT(started, kCount) << "jobs went on after the failures";
}

TEST(OrderedJobs, AFailureWhileReportingStopsTheOtherThreads) {
  constexpr std::size_t kCount = 100000;
  std::atomic<std::size_t> started = 0;
  try {
    RunOrderedJobs(
        kCount, 2,
        [&](std::size_t, unsigned) {
          ++started;
          std::this_thread::sleep_for(100us);
        },
        [&](std::size_t index) {
          if (index == 10) throw std::runtime_error("the bar is gone");
        });
    ADD_FAILURE() << "the failure was not passed on";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "the bar is gone");
  }
  EXPECT_LT(started, kCount);
}

}  // namespace
}  // namespace lintwick::epub
