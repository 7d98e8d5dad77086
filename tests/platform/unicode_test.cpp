#include <gtest/gtest.h>

#include "platform/unicode.h"

namespace lintwick::platform {
namespace {

TEST(Unicode, RoundTripsEveryPlane) {
  const std::string text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";
  const std::u16string wide = Utf8ToUtf16(text);
  EXPECT_EQ(wide, u"a\u00E9\u4E2D\U0001F600");
  EXPECT_EQ(Utf16ToUtf8(wide), text);
}

TEST(Unicode, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string input;
    std::u16string expected;
  };
  const Case cases[] = {
      {"\xFF", u"\uFFFD"},
      {"\xC3", u"\uFFFD"},                                // cut short
      {"\xC0\x80", u"\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"a\x80"
       "b",
       u"a\uFFFDb"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.input), c.expected);
  EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(Unicode, CompleteUtf8LengthHoldsBackOnlyASequenceCutShort) {
  const struct {
    std::string text;
    std::size_t complete;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"a\xC3", 1},             // the first byte of "é"
      {"a\xC3\xA9", 3},         // "aé"
      {"\xE2\x80", 0},          // two of the three bytes of "—"
      {"x\xE2\x80\x94", 4},     // "x—"
      {"\xF0\x9F\x98", 0},      // three of the four bytes of U+1F600
      {"\xF0\x9F\x98\x80", 4},  // U+1F600
      {"\x80\x80\x80", 3},      // continuation bytes without a lead: malformed, not awaited
      {"a\xFF", 2},             // a byte that begins no sequence
      {"a\xC0", 2},             // the lead of an overlong form only
      {"\xC3\xA9\xE2", 2},      // a whole "é", then the start of the next character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompleteUtf8Length(c.text), c.complete) << testing::PrintToString(c.text);
  }
}

TEST(Unicode, Cp437) {
  EXPECT_EQ(Cp437ToUtf8("caf\x82 \x9B\xFF"), "caf\xC3\xA9 \xC2\xA2\xC2\xA0");
}

}  // namespace
}  // namespace lintwick::platform
