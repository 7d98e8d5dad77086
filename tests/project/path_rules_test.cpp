/*
 * Pins down how paths are taken apart, normalised and made relative, first under Windows rules and
 * then under POSIX rules. Tables pair inputs with exact expected strings, and each failure prints
 * the path it came from. The cases are pure string work on folders that need not exist. DrivePart
 * and IsRooted settle what counts as a drive and a root, which explains many results in the
 * relative path tables further down.
 */
#include "project/path_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lintwick::project {
namespace {

using platform::PathStyle;

constexpr PathStyle kWin = PathStyle::kWindows;
constexpr PathStyle kPosix = PathStyle::kPosix;

struct OneArgument {
  const char* path;
  const char* expected;
};

// The two arguments stand in call order, and their roles differ by table: RelativeFolderPath takes
// the base folder and then the target, RelativeHomepagePath takes the page and then the source
// folder.
struct TwoArguments {
  const char* first;
  const char* second;
  const char* expected;
};

// For a network path the server and share together are the drive, without the backslash after
// them. Otherwise a colon must be the second character, and the letter keeps its case: "c:\" gives
// "c:".
TEST(WindowsPathRules, DrivePart) {
  const OneArgument cases[] = {
      {"C:\\Books", "C:"},
      {"C:Books", "C:"},
      {"C:", "C:"},
      {"c:\\", "c:"},
      {"\\\\server\\share\\books", "\\\\server\\share"},
      {"\\\\server\\share", "\\\\server\\share"},
      {"\\\\server\\share\\", "\\\\server\\share"},
      {"\\\\server", "\\\\server"},
      {"\\Books", ""},
      {"Books", ""},
      {"", ""},
      {"C", ""},
      {"\xC3\xA9:\\x", "\xC3\xA9:"},  // the second character, not the second byte
  };
  for (const auto& c : cases) EXPECT_EQ(DrivePart(c.path, kWin), c.expected) << c.path;
}

// A root needs a backslash after the drive, so "C:" and a bare "\\srv\share" are not rooted, while
// "\Books" is rooted without any drive.
TEST(WindowsPathRules, IsRooted) {
  const struct {
    const char* path;
    bool rooted;
  } cases[] = {
      {"C:\\Books", true},
      {"\\Books", true},
      {"C:Books", false},
      {"Books", false},
      {"C:", false},
      {"C:\\", true},
      {"\\\\srv\\share\\x", true},
      {"\\\\srv\\share", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsRooted(c.path, kWin), c.rooted) << c.path;
}

// A final backslash closes the last part and opens no empty one, but doubled backslashes inside do
// leave an empty part. The empty path has no parts, whereas "\" has one empty part. A forward
// slash does not separate here.
TEST(WindowsPathRules, SplitPath) {
  const struct {
    const char* path;
    std::vector<std::string> parts;
  } cases[] = {
      {"\\\\srv\\share\\x", {"", "", "srv", "share", "x"}},
      {"C:\\Books\\", {"C:", "Books"}},
      {"C:\\Books", {"C:", "Books"}},
      {"a\\\\b", {"a", "", "b"}},
      {"\\", {""}},
      {"", {}},
      {"a/b", {"a/b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitPath(c.path, kWin), c.parts) << c.path;
}

// A ".." removes the part before it, is dropped at a root and is kept where a relative path has
// nothing left to remove: in "a\..\..\b" the first takes away "a" and the second stays, giving
// "..\b". After a drive without a root it stays too, as in "C:..\x". Doubled backslashes inside a
// path survive, and an empty result becomes ".".
TEST(WindowsPathRules, NormalisePath) {
  const OneArgument cases[] = {
      {"C:\\Books\\", "C:\\Books"},
      {"C:\\Books\\.\\tmp\\..\\Src\\", "C:\\Books\\Src"},
      {"C:\\..\\x", "C:\\x"},
      {"a\\..\\..\\b", "..\\b"},
      {"", "."},
      {"\\\\srv\\share\\x\\", "\\\\srv\\share\\x"},
      {"\\\\srv\\share\\..\\x", "\\\\srv\\x"},
      {"\\Books\\..\\..\\x", "\\x"},
      {"C:Books\\..\\x", "C:x"},
      {"C:..\\x", "C:..\\x"},
      {"C:", "C:"},
      {"\\", "\\"},
      {".\\.", "."},
      {"a\\b\\..\\..\\..", ".."},
      {"..\\..\\a", "..\\..\\a"},
      {"C:\\a\\\\b\\", "C:\\a\\\\b"},
      {"Books", "Books"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalisePath(c.path, kWin), c.expected) << c.path;
}

// Shared leading folders are dropped, then each remaining base folder costs one "..": from
// "C:\a\b\c" to "C:\x" only the drive is shared, so three are needed. A target on another drive
// comes back whole. A target without a drive is completed from a base that has one, so "Source"
// under "C:\Books" comes back as a full path.
TEST(WindowsPathRules, RelativeFolderPath) {
  const TwoArguments cases[] = {
      {"C:\\Books\\", "C:\\Books\\MyBookSource\\", "MyBookSource"},
      {"C:\\Books\\Projects\\", "C:\\Books\\MyBookSource\\", "..\\MyBookSource"},
      {"C:\\a\\b\\c\\", "C:\\x\\", "..\\..\\..\\x"},
      {"C:\\Books\\MyBookSource\\", "c:\\books\\mybooksource\\", "."},
      {"C:\\Books\\", "D:\\Src\\", "D:\\Src"},
      {"\\\\srv\\share\\proj\\", "\\\\srv\\share\\src\\", "..\\src"},
      {"C:\\Books\\", "Source\\", "C:\\Books\\Source"},
      {"C:\\Books\\", "\\Other\\", "C:\\Other"},
      {"", "C:\\Src\\", "C:\\Src"},
      // a folder of the same name on another drive
      {"C:\\Books\\", "D:\\Books\\", "D:\\Books"},
      {"C:\\Books\\", "\\\\srv\\share\\Books\\", "\\\\srv\\share\\Books"},
      {"\\\\srv\\share\\proj\\", "\\\\SRV\\Share\\proj\\", "."},
      {"C:\\a\\", "C:\\a\\b\\", "b"},
      {"C:\\a\\b\\", "C:\\a\\", ".."},
      {"C:\\a\\.\\b\\..\\", "C:\\A\\", "."},
      {"C:\\", "C:\\Books\\", "Books"},
      {"a\\b", "a\\c", "..\\c"},
      {"C:\\\xC3\x9C\\", "c:\\\xC3\xBC\\x\\", "x"},  // non-ASCII letters match in either case
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RelativeFolderPath(c.first, c.second, kWin), c.expected)
        << c.first << " -> " << c.second;
  }
}

// A page inside the source folder loses that folder, compared without regard to letter case. A
// page elsewhere loses only its drive, so "D:\Other\index.htm" becomes "Other\index.htm" and no
// longer tells where it was. In "C:x\C:\y.htm" three characters go, the length of "C:\".
TEST(WindowsPathRules, RelativeHomepagePath) {
  const TwoArguments cases[] = {
      {"Text\\ch01.xhtml", "C:\\Books\\MyBookSource", "Text\\ch01.xhtml"},
      {"c:\\books\\mybooksource\\Text\\ch01.xhtml", "C:\\Books\\MyBookSource", "Text\\ch01.xhtml"},
      {"D:\\Other\\index.htm", "C:\\Books\\MyBookSource", "Other\\index.htm"},
      {"C:\\x.htm", "", "x.htm"},
      {"C:\\Books\\MyBookSource\\a.htm", "C:\\Books\\MyBookSource\\", "a.htm"},
      {"c:\\other\\a.htm", "D:\\Src", "other\\a.htm"},
      // the drive's length is cut from the start, wherever the drive was found
      {"C:x\\C:\\y.htm", "D:\\Src", "\\C:\\y.htm"},
      {"Text\\ch01.xhtml", "", "Text\\ch01.xhtml"},
      {"", "C:\\Src", ""},
      // the source folder twice: its first occurrence goes, and the drive wherever it stands
      {"C:\\src\\x\\C:\\SRC\\y.htm", "C:\\src", "x\\SRC\\y.htm"},
      {"\\\\srv\\share\\books\\a.htm", "\\\\SRV\\share\\books", "a.htm"},
      {"\\\\srv\\share\\other\\a.htm", "C:\\Src", "other\\a.htm"},
      {"C:\\B\xC3\xBC"
       "cher\\Quelle\\a.htm",
       "c:\\B\xC3\x9C"
       "CHER\\quelle",
       "a.htm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RelativeHomepagePath(c.first, c.second, kWin), c.expected)
        << c.first << " in " << c.second;
  }
}

// Colons and backslashes are ordinary characters here: "C:\x" is one relative name, and "a\b/c"
// splits only at the slash.
TEST(PosixPathRules, NoDrivesAndSlashRoots) {
  EXPECT_EQ(DrivePart("/home/ann", kPosix), "");
  EXPECT_EQ(DrivePart("C:/x", kPosix), "");
  EXPECT_EQ(DrivePart("//srv/share/x", kPosix), "");
  EXPECT_TRUE(IsRooted("/home", kPosix));
  EXPECT_TRUE(IsRooted("//home", kPosix));
  EXPECT_FALSE(IsRooted("home/ann", kPosix));
  EXPECT_FALSE(IsRooted("C:\\x", kPosix));
  EXPECT_FALSE(IsRooted("", kPosix));
  EXPECT_EQ(SplitPath("/home/ann/", kPosix), (std::vector<std::string>{"", "home", "ann"}));
  EXPECT_EQ(SplitPath("a\\b/c", kPosix), (std::vector<std::string>{"a\\b", "c"}));
}

// The double slash at the start of "//srv/x/" is kept, and "C:" is a plain folder name, left over
// once ".." has removed "x".
TEST(PosixPathRules, NormalisePath) {
  const OneArgument cases[] = {
      {"/home/ann/Books/", "/home/ann/Books"},
      {"/home/./tmp/../Src/", "/home/Src"},
      {"/../x", "/x"},
      {"a/../../b", "../b"},
      {"", "."},
      {"/", "/"},
      {"//srv/x/", "//srv/x"},
      {"C:/x/..", "C:"},
      {"a:b/./c", "a:b/c"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalisePath(c.path, kPosix), c.expected) << c.path;
}

// With no drives, two rooted paths share at least the root, so "/a/b/c" reaches "/x" through three
// "..".
TEST(PosixPathRules, RelativeFolderPath) {
  const TwoArguments cases[] = {
      {"/home/ann/Books/", "/home/ann/Books/MyBookSource/", "MyBookSource"},
      {"/home/ann/Books/Projects/", "/home/ann/Books/MyBookSource/", "../MyBookSource"},
      {"/a/b/c/", "/x/", "../../../x"},
      {"/home/ann/Books/", "/home/ann/Books/", "."},
      {"/home/ann/Books/", "/home/ann/books/", "../books"},  // letter case counts
      {"/home/ann/Books/", "Source/", "/home/ann/Books/Source"},
      {"", "/srv/Src/", "/srv/Src"},
      {"Books", "/srv/Src", "/srv/Src"},
      {"/", "/Books/", "Books"},
      {"a/b", "a/c", "../c"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RelativeFolderPath(c.first, c.second, kPosix), c.expected)
        << c.first << " -> " << c.second;
  }
}

// There is no drive to cut, so a page outside the source folder comes back unchanged and still
// rooted, also when only the letter case of the folder differs.
TEST(PosixPathRules, RelativeHomepagePath) {
  const TwoArguments cases[] = {
      {"Text/ch01.xhtml", "/home/ann/MyBookSource", "Text/ch01.xhtml"},
      {"/home/ann/MyBookSource/Text/ch01.xhtml", "/home/ann/MyBookSource", "Text/ch01.xhtml"},
      {"/home/ann/MyBookSource/Text/ch01.xhtml", "/home/ann/MyBookSource/", "Text/ch01.xhtml"},
      {"/home/ann/mybooksource/a.htm", "/home/ann/MyBookSource", "/home/ann/mybooksource/a.htm"},
      {"/srv/other/index.htm", "/home/ann/MyBookSource", "/srv/other/index.htm"},
      {"/x.htm", "", "/x.htm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RelativeHomepagePath(c.first, c.second, kPosix), c.expected)
        << c.first << " in " << c.second;
  }
}

}  // namespace
}  // namespace lintwick::project
