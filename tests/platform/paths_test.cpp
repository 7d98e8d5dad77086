#include <gtest/gtest.h>

#include "platform/paths.h"

namespace lintwick {
namespace {

struct PathCase {
  const char* input;
  const char* expected;
};

TEST(WindowsPathHelpers, WithTrailingSeparator) {
  const PathCase cases[] = {
      {"C:\\Books", "C:\\Books\\"}, {"C:\\Books\\", "C:\\Books\\"}, {"", "\\"}, {"C:", "C:\\"}};
  for (const auto& c : cases) {
    EXPECT_EQ(WithTrailingSeparator(c.input, PathStyle::kWindows), c.expected) << c.input;
  }
}

TEST(WindowsPathHelpers, WithoutTrailingSeparator) {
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

TEST(PosixPathHelpers, SlashSeparatesAndColonIsPlain) {
  EXPECT_EQ(WithTrailingSeparator("/books", PathStyle::kPosix), "/books/");
  EXPECT_EQ(WithTrailingSeparator("", PathStyle::kPosix), "/");
  EXPECT_EQ(WithoutTrailingSeparator("/books/", PathStyle::kPosix), "/books");
  EXPECT_EQ(FolderPart("/books/a:b.epub", PathStyle::kPosix), "/books/");
  EXPECT_EQ(FolderPart("C:\\x.epub", PathStyle::kPosix), "");
  EXPECT_EQ(FileNameWithoutExtension("/my.dir/a:b.epub", PathStyle::kPosix), "a:b");
  EXPECT_EQ(FileNameWithoutExtension("/my.dir/Alice", PathStyle::kPosix), "Alice");
}

}  // namespace
}  // namespace lintwick
