// The file system's flush, which the threads of one process share.
#include <gtest/gtest.h>

#include <cerrno>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "tests/support/temp_folder.h"

namespace lintwick::platform {
namespace {

TEST(SyncFileSystem, ManyThreadsAtOnceAllReturnAndAMissingPathFails) {
  test::TempFolder folder;
  test::WriteFile(folder.Path("a.txt"), "a");
  std::vector<std::jthread> threads;
  // The -1 marks a thread that stored no result. Each thread writes just its own element and the
  // vector keeps its size, so no lock is needed.
  std::vector<int> errors(16, -1);
  for (std::size_t i = 0; i < errors.size(); ++i) {
    // The index is captured by value because the loop moves on while the thread runs.
    threads.emplace_back([&, i] {
      try {
        SyncFileSystem(folder.Path(i % 2 == 0 ? "" : "a.txt"));
        errors[i] = 0;
      } catch (const OsError& error) {
        errors[i] = error.code();
      }
    });
  }
  // Destroying a jthread joins it, so the results are complete before they are read.
  threads.clear();
  EXPECT_EQ(errors, std::vector<int>(16, 0));
  try {
    SyncFileSystem(folder.Path("missing/a.txt"));
    ADD_FAILURE() << "no error";
  } catch (const OsError& error) {
    EXPECT_EQ(error.code(), ENOENT);
  }
}

}  // namespace
}  // namespace lintwick::platform
