#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace lintwick::platform {
namespace {

struct DecodeCase {
  unsigned char byte;
  std::string utf8;
};

TEST(AnsiToUtf8, DecodesWindows1252IncludingTheBytesItLeavesUnassigned) {
  const DecodeCase cases[] = {
      {0x00, std::string(1, '\0')},
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\u20AC"},
      {0x8A, "\u0160"},
      {0x8C, "\u0152"},
      {0x99, "\u2122"},
      {0x9F, "\u0178"},
      {0xA0, "\u00A0"},
      {0xC9, "\u00C9"},
      {0xFF, "\u00FF"},
      // Unassigned in Windows-1252; Windows gives the C1 control of the same value.
      {0x81, "\u0081"},
      {0x8D, "\u008D"},
      {0x8F, "\u008F"},
      {0x90, "\u0090"},
      {0x9D, "\u009D"},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(AnsiToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8)
        << "byte " << int{c.byte};
  }
}

TEST(AnsiToUtf8, EveryByteEncodesBackToItself) {
  std::string every_byte;
  for (int byte = 0; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(every_byte)), every_byte);
}

struct EncodeCase {
  std::string utf8;
  std::string ansi;
};

TEST(Utf8ToAnsi, GivesOneQuestionMarkPerCharacterTheCodePageLacks) {
  const EncodeCase cases[] = {
      {"", ""},
      {"settings.xml", "settings.xml"},
      {"syspages\\search.htm", "syspages\\search.htm"},
      {"caf\u00E9 \u20AC\u0160\u0178", "caf\xE9 \x80\x8A\x9F"},
      // No best fit: A with macron or a fullwidth A does not become A.
      {"\u0100", "?"},
      {"\uFF21", "?"},
      {"\u4E2D\u6587.txt", "??.txt"},
      // Beyond the Basic Multilingual Plane: one character, one default character.
      {"a\U0001F600b", "a?b"},
      {"\U0010FFFF", "?"},
      // Malformed UTF-8: one default character per byte that starts or continues no character.
      {"a\xFF"
       "b",
       "a?b"},
      {"\xE2\x82", "??"},
      {"\xE2\x82x", "??x"},
      {"\xC0\x80", "??"},
      {"\xED\xA0\x80", "???"},
      {"\x80", "?"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const EncodeCase& c : cases) EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
}

// The code pages that XML declarations may name, by their Windows identifiers. Each agrees with
// ASCII on the printable characters; the values of other bytes are checked where documents are
// read, against python3's codecs.
TEST(CodePageCharacters, KnowsEveryCodePageADeclarationMayName) {
  for (const unsigned code_page :
       {1250u,  1251u,  1252u,  1253u,  1254u,  1255u,  1256u,  1257u,  1258u,  28591u,
        28592u, 28593u, 28594u, 28595u, 28596u, 28597u, 28598u, 28599u, 28603u, 28605u}) {
    const auto characters = CodePageCharacters(code_page);
    ASSERT_TRUE(characters.has_value()) << code_page;
    for (unsigned byte = 0x20; byte < 0x7F; ++byte) {
      EXPECT_EQ((*characters)[byte], byte) << code_page << " byte " << byte;
    }
  }
  EXPECT_EQ(CodePageCharacters(1249), std::nullopt);
}

// Unassigned in Windows-1252; Windows gives the C1 control of the same value.
TEST(CodePageCharacters, AByteTheCodePageLeavesUndefinedStandsForItsOwnValue) {
  EXPECT_EQ((*CodePageCharacters(1252))[0x81], u'\u0081');
}

}  // namespace
}  // namespace lintwick::platform
