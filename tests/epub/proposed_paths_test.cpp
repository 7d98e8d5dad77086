/*
 * Checks how the project, program and source folder paths are derived from the path of a book or
 * of a project. The two file paths come from replacing an extension wherever it occurs in the
 * text, while the source folder comes from splitting off the folder and the base name. The
 * separator style is passed in, so Windows and POSIX results are both checked on whichever system
 * runs the tests.
 */
#include <gtest/gtest.h>

#include "epub/proposed_paths.h"

namespace lintwick::epub {
namespace {

using platform::PathStyle;

struct ProposeCase {
  const char* chosen;
  const char* project;
  const char* program;
  const char* source;
};

// ".epub" is replaced in folder names too, so "D:\my.epub.files\Book.EPUB" gives
// "D:\my.wfpx.files\Book.wfpx", whereas the source folder keeps "my.epub.files". Without ".epub"
// in it, "Alice.zip" comes back unchanged as both project and program path.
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

TEST(ProjectBrowsePaths, TheProgramPathReplacesEveryWfpxIgnoringCase) {
  // The dot belongs to the text searched for: in "Moby.wfpxwfpx" the second "wfpx" has none and
  // stays. Two literals are split because the c and b that follow their escapes are hex digits.
  const std::pair<const char*, const char*> cases[] = {
      {"/books/Moby.wfpx", "/books/Moby.exe"},
      {"/books/Moby.WFPX", "/books/Moby.exe"},
      {"/books.wfpx/Moby.WfPx", "/books.exe/Moby.exe"},
      {"/books/Moby", "/books/Moby"},
      {"/books/Moby.wfpxwfpx", "/books/Moby.exewfpx"},
      {"/b\xc3\xbc"
       "cher/M\xc3\xb6"
       "by.wfpx",
       "/b\xc3\xbc"
       "cher/M\xc3\xb6"
       "by.exe"},
      {"", ""},
  };
  for (const auto& [project, program] : cases) EXPECT_EQ(ProgramPathFor(project), program);
}

// Only the last extension is dropped, so "My.Book.wfpx" gives "My.BookSource". A separator is put
// between folder and name even where the project path has none: "D:Moby.wfpx" gives
// "D:\MobySource\" and a bare "Moby.wfpx" gives "/MobySource/".
TEST(ProjectBrowsePaths, TheSourceFolderIsBesideTheProject) {
  const struct {
    const char* project;
    PathStyle style;
    const char* source;
  } cases[] = {
      {"D:\\Books\\Moby.wfpx", PathStyle::kWindows, "D:\\Books\\MobySource\\"},
      {"D:\\Books\\My.Book.wfpx", PathStyle::kWindows, "D:\\Books\\My.BookSource\\"},
      {"D:Moby.wfpx", PathStyle::kWindows, "D:\\MobySource\\"},
      {"\\\\srv\\share\\Moby.wfpx", PathStyle::kWindows, "\\\\srv\\share\\MobySource\\"},
      {"/books/Moby.wfpx", PathStyle::kPosix, "/books/MobySource/"},
      {"/books/My.Book.wfpx", PathStyle::kPosix, "/books/My.BookSource/"},
      {"/books/Moby", PathStyle::kPosix, "/books/MobySource/"},
      {"/books/.wfpx", PathStyle::kPosix, "/books/Source/"},
      {"Moby.wfpx", PathStyle::kPosix, "/MobySource/"},
  };
  for (const auto& c : cases) EXPECT_EQ(SourceFolderFor(c.project, c.style), c.source);
}

}  // namespace
}  // namespace lintwick::epub
