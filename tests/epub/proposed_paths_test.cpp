#include <gtest/gtest.h>

#include "epub/open_epub.h"

namespace lintwick::epub {
namespace {

struct ProposeCase {
  const char* chosen;
  const char* project;
  const char* program;
  const char* source;
};

TEST(ProposePaths, WindowsStyle) {
  const ProposeCase cases[] = {
      {"C:\\Books\\Alice.epub", "C:\\Books\\Alice.wfpx", "C:\\Books\\Alice.exe",
       "C:\\Books\\AliceSource\\"},
      {"D:\\my.epub.files\\Book.EPUB", "D:\\my.wfpx.files\\Book.wfpx", "D:\\my.exe.files\\Book.exe",
       "D:\\my.epub.files\\BookSource\\"},
      {"C:\\Books\\Alice.zip", "C:\\Books\\Alice.zip", "C:\\Books\\Alice.zip",
       "C:\\Books\\AliceSource\\"},
      {"C:\\Books\\My.Book.epub", "C:\\Books\\My.Book.wfpx", "C:\\Books\\My.Book.exe",
       "C:\\Books\\My.BookSource\\"},
      {"C:Alice.ePub", "C:Alice.wfpx", "C:Alice.exe", "C:\\AliceSource\\"},
      {"\\\\srv\\share\\a.epub", "\\\\srv\\share\\a.wfpx", "\\\\srv\\share\\a.exe",
       "\\\\srv\\share\\aSource\\"},
      {"C:\\Books\\.epub", "C:\\Books\\.wfpx", "C:\\Books\\.exe", "C:\\Books\\Source\\"},
  };
  for (const auto& c : cases) {
    const ProposedPaths paths = ProposePaths(c.chosen, platform::PathStyle::kWindows);
    EXPECT_EQ(paths.project_path, c.project) << c.chosen;
    EXPECT_EQ(paths.program_path, c.program) << c.chosen;
    EXPECT_EQ(paths.source_folder, c.source) << c.chosen;
  }
}

TEST(ProposePaths, PosixStyle) {
  const ProposedPaths paths =
      ProposePaths("/home/me/my.epub.d/Alice.Epub", platform::PathStyle::kPosix);
  EXPECT_EQ(paths.project_path, "/home/me/my.wfpx.d/Alice.wfpx");
  EXPECT_EQ(paths.program_path, "/home/me/my.exe.d/Alice.exe");
  EXPECT_EQ(paths.source_folder, "/home/me/my.epub.d/AliceSource/");
}

}  // namespace
}  // namespace lintwick::epub
