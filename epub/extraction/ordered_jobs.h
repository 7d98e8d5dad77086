// Numbered jobs run on several threads with the outcome of running them one after another: the
// first failure in number order is the one reported, and what the caller's thread learns of
// finished jobs comes in number order.
#pragma once

#include <cstddef>
#include <functional>

namespace lintwick::epub {

// Runs job(i, thread) for i = 0 .. count-1 on up to `threads` threads, the caller's among them
// (thread 0; the others are numbered 1 and up, so that each can keep state of its own). Jobs
// start in number order; once job k has failed, no job after k starts. On the caller's thread,
// `finished(i)` is called for i = 0, 1, 2, ... as soon as every job up to i has succeeded.
// When a job throws, every started job is waited for, `finished` has been called for all jobs
// before the first failed one, and that job's exception is rethrown. With one thread, or when no
// thread can be started, the jobs run on the caller's thread alone.
void RunOrderedJobs(std::size_t count, unsigned threads,
                    const std::function<void(std::size_t index, unsigned thread)>& job,
                    const std::function<void(std::size_t index)>& finished);

}  // namespace lintwick::epub
