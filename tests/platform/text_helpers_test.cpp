#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/text_helpers.h"

namespace lintwick::platform {
namespace {

struct CompareCase {
  std::u16string s1;
  std::u16string s2;
  std::int32_t expected;
};

TEST(CompareTextFold, FoldsOnlyTheFixedTableBelow256) {
  const CompareCase cases[] = {
      {u"APPLICATION/EPUB+ZIP", u"application/epub+zip", 0},
      {u"abc", u"abcd", -1},
      {u"abcd", u"abc", 1},
      {u"b", u"A", 1},
      {u"\u00C9", u"\u00E9", 0},
      {u"\u0100", u"\u0101", -1},
      {u"\u0160", u"\u0161", -1},  // not folded although 0x8A folds to 0x9A
      {u"\u008A", u"\u009A", 0},
      {u"\u008C", u"\u009C", 0},
      {u"\u008E", u"\u009E", 0},
      {u"\u009F", u"\u00FF", 0},
      {u"\u00D7", u"\u00F7", 0xD7 - 0xF7},  // multiplication sign is no letter
      {u"\u00DF", u"\u00FF", 0xDF - 0xFF},
      {u"", u"", 0},
      {u"[", u"a", 0x5B - 0x61},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareTextFold(c.s1, c.s2), c.expected) << "case " << (&c - cases);
  }
}

TEST(CompareTextFold, Utf8FormComparesTheUtf16Units) {
  EXPECT_EQ(CompareTextFold(std::string_view("\xC3\x89t\xC3\xA9"), "\xC3\xA9T\xC3\x89"), 0);
  // U+10000 is a surrogate pair: 0xD800 sorts below U+E000.
  EXPECT_LT(CompareTextFold(std::string_view("\xF0\x90\x80\x80"), "\xEE\x80\x80"), 0);
  EXPECT_NE(CompareTextFold(std::string_view("\xEF\xBB\xBF"
                                             "application/epub+zip"),
                            "application/epub+zip"),
            0);
}

struct ReplaceCase {
  std::string s;
  std::string old_pattern;
  std::string new_pattern;
  std::string expected;
  bool replaced;
};

TEST(ReplaceAll, ReplacesLeftToRightWithoutRescanning) {
  const ReplaceCase cases[] = {
      {"OEBPS/Text/ch1.xhtml", "/", "\\", "OEBPS\\Text\\ch1.xhtml", true},
      {"OEBPS\\Text\\ch1.xhtml", "\\", "/", "OEBPS/Text/ch1.xhtml", true},
      {"aaaaa", "aa", "b", "bba", true},
      {"aa", "a", "aa", "aaaa", true},
      {"banana", "a", "", "bnn", true},
      {"banana", "x", "y", "banana", false},
      {"banana", "", "y", "banana", false},
      {"", "a", "b", "", false},
      {"A.EPUB", ".epub", ".wfpx", "A.EPUB", false},  // letter case counts
  };
  for (const auto& c : cases) {
    std::string s = c.s;
    EXPECT_EQ(ReplaceAll(s, c.old_pattern, c.new_pattern), c.replaced) << c.s;
    EXPECT_EQ(s, c.expected) << c.s;
  }
}

// The letters A to Z match either case; every other byte, those of other letters included,
// only itself.
TEST(ReplaceAll, IgnoringAsciiCaseMatchesOnlyTheLettersAToZEitherWay) {
  const ReplaceCase cases[] = {
      {"A.EPUB", ".epub", ".wfpx", "A.wfpx", true},
      {"D:\\my.Epub.files\\Book.ePub", ".epub", ".exe", "D:\\my.exe.files\\Book.exe", true},
      {"AAAAA", "aa", "b", "bbA", true},
      {"Book.wfpx", ".epub", ".exe", "Book.wfpx", false},
      {"\xC3\x89t\xC3\xA9", "\xC3\xA9", "e", "\xC3\x89te", true},  // "É" is not "é"
      {"[]", "{}", "x", "[]", false},  // "[" and "{" are 0x20 apart, as letters are
      {"", "a", "b", "", false},
      {"banana", "", "y", "banana", false},
  };
  for (const auto& c : cases) {
    std::string s = c.s;
    EXPECT_EQ(ReplaceAll(s, c.old_pattern, c.new_pattern, LetterCase::kIgnoreAscii), c.replaced)
        << c.s;
    EXPECT_EQ(s, c.expected) << c.s;
  }
}

TEST(AsciiLowerCase, LowersTheLettersAToZAndNothingElse) {
  const std::pair<std::string, std::string> cases[] = {
      {"OEBPS/Text/Ch1.XHTML", "oebps/text/ch1.xhtml"},
      {"ITEM-ID_42", "item-id_42"},                // "I" is "i" in every locale here
      {"@[`{", "@[`{"},                            // the neighbours of the letters
      {"\xC3\x89T\xC3\xA9", "\xC3\x89t\xC3\xA9"},  // "É" stays
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(AsciiLowerCase(text), expected) << text;
}

}  // namespace
}  // namespace lintwick::platform
