/*
 * Checks the path helpers on plain strings, without touching the disk, so none of the paths has to
 * exist. The path style is an argument, which lets the Windows and the POSIX rules both be tested
 * on either system. The cases stand in tables of input and expected result, and a failing row
 * prints its input. The simple helpers that cut or join a path come first, then CollapsedPath, and
 * last IsBelow, which judges paths that still contain dots and doubled separators.
 */
#include <gtest/gtest.h>

#include "platform/paths.h"

namespace lintwick::platform {
namespace {

struct PathCase {
  const char* input;
  const char* expected;
};

TEST(WindowsPathHelpers, WithTrailingSeparator) {
  // An empty path becomes a lone separator, and "C:" becomes the root of the drive, which on
  // Windows is a different place from the bare drive name.
  const PathCase cases[] = {
      {"C:\\Books", "C:\\Books\\"}, {"C:\\Books\\", "C:\\Books\\"}, {"", "\\"}, {"C:", "C:\\"}};
  for (const auto& c : cases) {
    EXPECT_EQ(WithTrailingSeparator(c.input, PathStyle::kWindows), c.expected) << c.input;
  }
}

TEST(WindowsPathHelpers, WithoutTrailingSeparator) {
  // At most one separator is taken off: a doubled one leaves one behind, and a path that is just a
  // separator becomes empty.
  const PathCase cases[] = {{"C:\\Books\\", "C:\\Books"},
                            {"C:\\Books", "C:\\Books"},
                            {"\\", ""},
                            {"", ""},
                            {"C:\\Books\\\\", "C:\\Books\\"}};
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutTrailingSeparator(c.input, PathStyle::kWindows), c.expected) << c.input;
  }
}

TEST(WindowsPathHelpers, FolderPart) {
  // The separator or drive colon stays on the folder part, so adding the file name gives the path
  // back. A forward slash does not count here, so "a/b/c.epub" has no folder part until
  // WithNativeSeparators has converted it.
  const PathCase cases[] = {{"C:\\Books\\Alice.epub", "C:\\Books\\"},
                            {"C:Alice.epub", "C:"},
                            {"Alice.epub", ""},
                            {"\\\\srv\\share\\a.epub", "\\\\srv\\share\\"},
                            {"C:\\Books\\", "C:\\Books\\"},
                            {"a/b/c.epub", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(FolderPart(c.input, PathStyle::kWindows), c.expected) << c.input;
  }
}

TEST(WindowsPathHelpers, FileNameWithoutExtension) {
  // The extension starts at the last dot of the last name: "My.Book.epub" loses just ".epub", and
  // the dot in "my.dir" is left alone because a separator follows it. A name that is all extension
  // comes out empty.
  const PathCase cases[] = {{"C:\\Books\\My.Book.epub", "My.Book"},
                            {".epub", ""},
                            {"C:\\Books\\Alice", "Alice"},
                            {"C:\\my.dir\\Alice", "Alice"},
                            {"C:Alice.wfpx", "Alice"},
                            {"D:\\my.wfpx.files\\Book.wfpx", "Book"},
                            {"", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(FileNameWithoutExtension(c.input, PathStyle::kWindows), c.expected) << c.input;
  }
}

TEST(WindowsPathHelpers, WithNativeSeparators) {
  const PathCase cases[] = {{"C:/Books/Alice.epub", "C:\\Books\\Alice.epub"},
                            {"C:\\Books/Alice Source/", "C:\\Books\\Alice Source\\"},
                            {"//srv/share/a.epub", "\\\\srv\\share\\a.epub"},
                            {"C:\\Books\\", "C:\\Books\\"},
                            {"", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(WithNativeSeparators(c.input, PathStyle::kWindows), c.expected) << c.input;
  }
  // Followed by the helpers, a dropped "C:/Books/Alice.wfpx" gives the Windows folder part.
  EXPECT_EQ(FolderPart(WithNativeSeparators("C:/Books/Alice.wfpx", PathStyle::kWindows),
                       PathStyle::kWindows),
            "C:\\Books\\");
  // On POSIX a backslash is an ordinary character in a file name, so converting it would name
  // another file.
  EXPECT_EQ(WithNativeSeparators("/home/ann/a\\b.epub", PathStyle::kPosix), "/home/ann/a\\b.epub");
}

TEST(PosixPathHelpers, SlashSeparatesAndColonIsPlain) {
  EXPECT_EQ(WithTrailingSeparator("/books", PathStyle::kPosix), "/books/");
  EXPECT_EQ(WithTrailingSeparator("", PathStyle::kPosix), "/");
  EXPECT_EQ(WithoutTrailingSeparator("/books/", PathStyle::kPosix), "/books");
  EXPECT_EQ(FolderPart("/books/a:b.epub", PathStyle::kPosix), "/books/");
  // Neither the colon nor the backslash separates anything here, so the whole text is one file
  // name.
  EXPECT_EQ(FolderPart("C:\\x.epub", PathStyle::kPosix), "");
  EXPECT_EQ(FileNameWithoutExtension("/my.dir/a:b.epub", PathStyle::kPosix), "a:b");
  EXPECT_EQ(FileNameWithoutExtension("/my.dir/Alice", PathStyle::kPosix), "Alice");
}

}  // namespace
}  // namespace lintwick::platform

namespace lintwick::platform {
namespace {

struct NormalCase {
  const char* input;
  const char* expected;
};

TEST(CollapsedPath, WindowsStyle) {
  // Empty and "." parts drop out and ".." cancels the part before it. At a drive or share root
  // there is nothing left to cancel, so ".." vanishes; in the relative "a\..\..\b" the first
  // cancels "a" and the second is kept, giving "..\b". A final separator goes too, unless it is
  // the root itself.
  const NormalCase cases[] = {
      {"C:\\Books\\AliceSource\\Text\\ch01.xhtml", "C:\\Books\\AliceSource\\Text\\ch01.xhtml"},
      {"C:\\Books\\\\a\\.\\b\\..\\c", "C:\\Books\\a\\c"},
      {"C:\\..\\..\\x", "C:\\x"},
      {"C:/Books/a", "C:\\Books\\a"},
      {"\\\\srv\\share\\a\\..\\..\\b", "\\\\srv\\share\\b"},
      {"a\\..\\..\\b", "..\\b"},
      {"C:\\Books\\", "C:\\Books"},
      {"C:\\", "C:\\"},
      {"\\", "\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CollapsedPath(c.input, PathStyle::kWindows), c.expected) << c.input;
  }
}

TEST(CollapsedPath, PosixStyle) {
  const NormalCase cases[] = {
      {"/books//a/./b/../c", "/books/a/c"},
      {"/../x", "/x"},
      {"a/../../b", "../b"},
      {"/books/", "/books"},
      {"/", "/"},
      {"a\\..\\b", "a\\..\\b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CollapsedPath(c.input, PathStyle::kPosix), c.expected) << c.input;
  }
}

struct BelowCase {
  const char* path;
  const char* folder;
  bool below;
};

TEST(IsBelow, CatchesEveryWayOutOfTheSourceFolder) {
  // Being below is judged by whole names after collapsing. The third path collapses to
  // "C:\Books\AliceSourceX\a", which begins with the folder's text but lies beside it. The folder
  // is not below itself, and forward slashes count as separators too.
  const BelowCase windows[] = {
      {"C:\\Books\\AliceSource\\Text\\ch01.xhtml", "C:\\Books\\AliceSource\\", true},
      {"C:\\Books\\AliceSource\\..\\..\\outside.txt", "C:\\Books\\AliceSource\\", false},
      {"C:\\Books\\AliceSource\\..\\AliceSourceX\\a", "C:\\Books\\AliceSource\\", false},
      {"C:\\Books\\AliceSource\\a/../../b", "C:\\Books\\AliceSource\\", false},
      {"C:\\Books\\AliceSource\\", "C:\\Books\\AliceSource\\", false},
      {"C:\\Books\\AliceSource\\.\\a", "C:\\Books\\AliceSource", true},
  };
  for (const auto& c : windows) {
    EXPECT_EQ(IsBelow(c.path, c.folder, PathStyle::kWindows), c.below) << c.path;
  }
  // A doubled slash inside a path does not start again at the root: "/src//etc/passwd" is
  // "/src/etc/passwd" and stays below. "/src/a/../../src2/x" becomes "/src2/x", which merely
  // shares its first letters with the folder.
  const BelowCase posix[] = {
      {"/src/a/b", "/src/", true},
      {"/src/../etc/passwd", "/src", false},
      {"/src//etc/passwd", "/src", true},
      {"/src/a/../../src2/x", "/src", false},
      {"src/a", "src", true},
  };
  for (const auto& c : posix) {
    EXPECT_EQ(IsBelow(c.path, c.folder, PathStyle::kPosix), c.below) << c.path;
  }
}

}  // namespace
}  // namespace lintwick::platform
