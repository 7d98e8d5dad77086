// Conversions between the UTF-8 text the core keeps and the encodings its formats use.
#pragma once

#include <string>
#include <string_view>

namespace lintwick::platform {

// Malformed UTF-8 sequences become U+FFFD, one per byte that cannot start or continue one.
std::u16string Utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Appends the UTF-8 form of a code point (U+FFFD for surrogates and values beyond U+10FFFF).
void AppendUtf8(std::string& out, char32_t code_point);
// Code page 437, the zip format's default name encoding.
std::string Cp437ToUtf8(std::string_view bytes);
bool IsAscii(std::string_view text);
// The length of `text` without a UTF-8 sequence begun at its end that later bytes may complete:
// what can be converted now when text arrives in pieces.
std::size_t CompleteUtf8Length(std::string_view text);

inline char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
// The value of a hexadecimal digit of either case; -1 for any other character.
inline int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// `text` with each "%" and two hexadecimal digits turned into the byte they give, as a URL's
// reader takes them; a "%" without two digits after it stays as it is.
std::string PercentDecoded(std::string_view text);
// Equal when only the letters A to Z differ in case.
inline bool AsciiEqualIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace lintwick::platform
