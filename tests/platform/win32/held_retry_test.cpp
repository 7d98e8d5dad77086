// Renames and deletes that meet a file another program holds for a moment, as a virus scanner
// does with a file just written: they wait for it about a second. The other program is a thread
// that opens the file as such programs do and lets go after a while, or when the test is done.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/file_system_path.h"
#include "platform/platform.h"
#include "tests/support/file_holder.h"
#include "tests/support/temp_folder.h"

namespace lintwick::platform {
namespace {

using std::chrono::milliseconds;
using test::FileHolder;
using test::kShareAll;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// A moment, and what no patience outlasts: released when the test is done with the file.
constexpr milliseconds kMoment{300};
constexpr milliseconds kLong{10000};

// The system error of an operation that threw, 0 when it succeeded.
int ErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const OsError& error) {
    return error.code();
  }
  return 0;
}

// A scanner that shares nothing but reading, and one that shares everything, as the search
// indexer does: either keeps a file from being replaced.
constexpr DWORD kHolders[] = {FILE_SHARE_READ, kShareAll};

TEST(Win32HeldRetry, TheCommitsRenamesWaitForAFileHeldForAMoment) {
  for (const DWORD sharing : kHolders) {
    TempFolder folder;
    WriteFile(folder.Path("staged"), "new");
    WriteFile(folder.Path("target"), "old");
    {
      FileHolder holder(folder.Path("target"), sharing, kMoment);
      KeepAside(folder.Path("target"), folder.Path("aside"));
      MoveOverFile(folder.Path("staged"), folder.Path("target"));
    }
    EXPECT_EQ(ReadFile(folder.Path("target")), "new");
    EXPECT_EQ(ReadFile(folder.Path("aside")), "old");
  }
}

TEST(Win32HeldRetry, EachRenameAndDeleteWaitsForAFileHeldForAMoment) {
  TempFolder folder;
  const struct {
    const char* what;
    const char* held;
    std::function<void()> operation;
    // What has a name afterwards, of "a", "b", "c" and "d".
    const char* there;
  } cases[] = {
      {"MoveOverFile, target held", "b", [&] { MoveOverFile(folder.Path("a"), folder.Path("b")); },
       "bd"},
      {"MoveOverFile, source held", "a", [&] { MoveOverFile(folder.Path("a"), folder.Path("b")); },
       "bd"},
      {"MoveToNewName", "a", [&] { MoveToNewName(folder.Path("a"), folder.Path("c")); }, "bcd"},
      {"RemoveFile", "a", [&] { RemoveFile(folder.Path("a")); }, "bd"},
      {"RemoveEmptyFolder", "d", [&] { RemoveEmptyFolder(folder.Path("d")); }, "ab"},
      {"RemoveTree, a file below held", "d/e", [&] { RemoveTree(folder.Path("d")); }, "ab"},
      {"CheckReplaceable", "b", [&] { CheckReplaceable(folder.Path("b")); }, "abd"},
  };
  for (const auto& c : cases) {
    RemoveTree(folder.Path("c"));
    WriteFile(folder.Path("a"), "a");
    WriteFile(folder.Path("b"), "b");
    std::filesystem::create_directories(PathFromUtf8(folder.Path("d")));
    if (std::string(c.held) == "d/e") WriteFile(folder.Path("d/e"), "e");
    FileHolder holder(folder.Path(c.held), FILE_SHARE_READ, kMoment);
    EXPECT_EQ(ErrorOf(c.operation), 0) << c.what;
    std::string there;
    for (const char* name : {"a", "b", "c", "d"}) {
      if (KindOfName(folder.Path(name)) != NameKind::kNothing) there += name;
    }
    EXPECT_EQ(there, c.there) << c.what;
  }
}

TEST(Win32HeldRetry, AFileHeldLongerFailsWithASharingViolationAndIsLeftAsItWas) {
  for (const DWORD sharing : kHolders) {
    TempFolder folder;
    WriteFile(folder.Path("staged"), "new");
    WriteFile(folder.Path("target"), "old");
    FileHolder holder(folder.Path("target"), sharing, kLong);
    // Held against deletion, the file is not even kept aside; shared for deletion, it is, but
    // it is not replaced.
    const bool shares_deletion = sharing == kShareAll;
    EXPECT_EQ(ErrorOf([&] { KeepAside(folder.Path("target"), folder.Path("aside")); }),
              shares_deletion ? 0 : ERROR_SHARING_VIOLATION);
    EXPECT_EQ(ErrorOf([&] { MoveOverFile(folder.Path("staged"), folder.Path("target")); }),
              ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(holder.Release()) << "the hold ended before the failure";
    EXPECT_EQ(ReadFile(folder.Path("target")), "old");
    EXPECT_EQ(ReadFile(folder.Path("staged")), "new");
  }
  TempFolder folder;
  WriteFile(folder.Path("a"), "a");
  FileHolder holder(folder.Path("a"), FILE_SHARE_READ, kLong);
  EXPECT_EQ(ErrorOf([&] { MoveToNewName(folder.Path("a"), folder.Path("c")); }),
            ERROR_SHARING_VIOLATION);
  EXPECT_EQ(ErrorOf([&] { CheckReplaceable(folder.Path("a")); }), ERROR_SHARING_VIOLATION);
  RemoveFile(folder.Path("a"));
  EXPECT_FALSE(holder.Release()) << "the hold ended before the failure";
  EXPECT_EQ(ReadFile(folder.Path("a")), "a");
}

// An error that would be gone a moment later, were it tried again: a name taken by a file, and
// a folder where a file is to go, both removed after a moment by another thread.
TEST(Win32HeldRetry, NothingButASharingViolationIsTriedAgain) {
  TempFolder folder;
  WriteFile(folder.Path("a"), "a");
  WriteFile(folder.Path("taken"), "taken");
  std::filesystem::create_directories(PathFromUtf8(folder.Path("folder")));
  const auto remove_later = [](std::string path) {
    return std::thread([path] {
      std::this_thread::sleep_for(kMoment);
      RemoveTree(path);
    });
  };
  std::thread taken = remove_later(folder.Path("taken"));
  const int new_name = ErrorOf([&] { MoveToNewName(folder.Path("a"), folder.Path("taken")); });
  taken.join();
  EXPECT_TRUE(new_name == ERROR_ALREADY_EXISTS || new_name == ERROR_FILE_EXISTS) << new_name;

  std::thread in_the_way = remove_later(folder.Path("folder"));
  const int over = ErrorOf([&] { MoveOverFile(folder.Path("a"), folder.Path("folder")); });
  in_the_way.join();
  EXPECT_EQ(over, ERROR_ACCESS_DENIED);
  EXPECT_EQ(ReadFile(folder.Path("a")), "a");
}

}  // namespace
}  // namespace lintwick::platform
