// The hold on a file as Windows gives it: share mode 0 refuses every other opener; and paths
// that the ANSI code page cannot spell.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/win32/wide.h"
#include "tests/support/temp_folder.h"

namespace lintwick::platform {
namespace {

using test::TempFolder;
using test::WriteFile;

// Blanks, letters beyond Windows-1252 and a character beyond the Basic Multilingual Plane.
constexpr const char* kBookName =
    "B\xC3\xBC"
    "cher \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80.epub";

DWORD OpenAnotherTime(const std::string& path, DWORD access) {
  const HANDLE handle =
      ::CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return ::GetLastError();
  ::CloseHandle(handle);
  return ERROR_SUCCESS;
}

TEST(Win32HeldFile, ASecondOpenerIsRefusedWithASharingViolation) {
  TempFolder folder;
  const std::string path = folder.Path(kBookName);
  WriteFile(path, "0123456789");
  auto held = HeldFile::Open(path);
  EXPECT_EQ(OpenAnotherTime(path, GENERIC_READ), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(OpenAnotherTime(path, GENERIC_WRITE), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  try {
    HeldFile::Open(path);
    ADD_FAILURE() << "a second hold was granted";
  } catch (const OsError& error) {
    EXPECT_EQ(error.code(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(error.what(), SystemErrorText(ERROR_SHARING_VIOLATION));
  }
  held.reset();
  EXPECT_EQ(OpenAnotherTime(path, GENERIC_READ), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST(Win32HeldFile, ReadsAndKnowsItselfUnderAnotherSpelling) {
  TempFolder folder;
  const std::string path = folder.Path(kBookName);
  WriteFile(path, "0123456789");
  auto held = HeldFile::Open(path);
  EXPECT_EQ(held->Size(), 10u);
  char buffer[8];
  EXPECT_EQ(held->ReadAt(6, buffer, sizeof buffer), 4u);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_TRUE(held->IsSameFile(path));
  EXPECT_TRUE(held->IsSameFile(folder.Path("./" + std::string(kBookName))));
  EXPECT_TRUE(
      held->IsSameFile(folder.Path("B\xC3\x9C"
                                   "CHER \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80.EPUB")));
  WriteFile(folder.Path("other.epub"), "0123456789");
  EXPECT_FALSE(held->IsSameFile(folder.Path("other.epub")));
  EXPECT_FALSE(held->IsSameFile(folder.Path("missing.epub")));
}

// The commit's rename over an earlier file, on a name that no code page spells (a program whose
// tests run in the C locale cannot make such names under Wine).
TEST(Win32CommitRenames, ReplaceAFileWhoseNameTheCodePageCannotSpell) {
  TempFolder folder;
  const std::string target = folder.Path("\xE4\xB8\xAD\xE6\x96\x87.wfpx");
  WriteFile(target, "earlier");
  CheckReplaceable(target);
  const std::string staged = folder.Path("\xE4\xB8\xAD\xE6\x96\x87.wfpx.staged");
  const auto file = StagingFile::Create(staged);
  file->Write("later", 5);
  file->Finish();
  EXPECT_EQ(test::ReadFile(target), "earlier");
  MoveOverFile(staged, target);
  EXPECT_EQ(test::ReadFile(target), "later");
  EXPECT_EQ(folder.FileCount(), 1u);
}

TEST(Win32Folders, CreatesFoldersWhoseNameTheCodePageCannotSpell) {
  TempFolder folder;
  const std::string path = folder.Path("\xE4\xB8\xAD\xE6\x96\x87 Source");
  EXPECT_EQ(CreateFolder(path), CreateFolderResult::kCreated);
  EXPECT_TRUE(FolderExists(path));
  RemoveEmptyFolder(path);
  EXPECT_FALSE(FolderExists(path));
}

}  // namespace
}  // namespace lintwick::platform
