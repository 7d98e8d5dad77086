#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/unicode.h"

namespace lintwick::platform {
namespace {

struct CaseMapping {
  const char* text;
  const char* upper;
  const char* lower;
};

// The test runs in a locale without Turkish or Lithuanian rules.
TEST(CaseMapping, MapsOneCharacterToOne) {
  const CaseMapping cases[] = {
      {"C:\\Books\\ch01.xhtml", "C:\\BOOKS\\CH01.XHTML", "c:\\books\\ch01.xhtml"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},  // été
      {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD0\xA0\xD0\x98", "\xD0\xBF\xD1\x80\xD0\xB8"},  // При
      {"\xCE\xA3\xCE\x91\xCE\xA3", "\xCE\xA3\xCE\x91\xCE\xA3",
       "\xCF\x83\xCE\xB1\xCF\x83"},  // ΣΑΣ: no final sigma, as without context
      {"stra\xC3\x9F"
       "e",
       "STRA\xC3\x9F"
       "E",
       "stra\xC3\x9F"
       "e"},                                  // ß does not grow to SS
      {"\xC5\x89", "\xC5\x89", "\xC5\x89"},   // ŉ has no one-character upper
      {"\xC4\xB0", "\xC4\xB0", "i"},          // İ lowers to plain i
      {"\xC7\x85", "\xC7\x84", "\xC7\x86"},   // ǅ
      {"\xE2\x84\xAA", "\xE2\x84\xAA", "k"},  // Kelvin sign
      {"\xF0\x90\x90\xA8", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // Deseret, beyond U+FFFF
      {"\xE4\xB8\xAD 1-2", "\xE4\xB8\xAD 1-2", "\xE4\xB8\xAD 1-2"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpperCase(c.text), c.upper) << c.text;
    EXPECT_EQ(LowerCase(c.text), c.lower) << c.text;
  }
}

TEST(CaseMapping, KeepsTheUtf16LengthOfEveryCharacter) {
  // Every character of the Basic Multilingual Plane outside the surrogates, and a stretch of
  // the supplementary planes that has cased letters.
  for (char32_t c = 1; c < 0x20000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string text;
    AppendUtf8(text, c);
    const std::size_t length = Utf8ToUtf16(text).size();
    ASSERT_EQ(Utf8ToUtf16(UpperCase(text)).size(), length) << static_cast<unsigned>(c);
    ASSERT_EQ(Utf8ToUtf16(LowerCase(text)).size(), length) << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace lintwick::platform
