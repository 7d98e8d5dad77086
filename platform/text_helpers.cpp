/*
 * Compares, replaces, lower-cases and joins text. Both comparisons run on UTF-16 units folded
 * through one shared table, UTF-8 input being converted first. Replacement takes its matches from
 * a helper that searches exactly or ignores letter case, and builds a new string.
 */
#include "platform/text_helpers.h"

#include <algorithm>

#include "platform/unicode.h"

namespace lintwick::platform {

namespace {

// Where `pattern` first occurs in `s` at or after `from`; npos when nowhere.
std::size_t Find(std::string_view s, std::string_view pattern, std::size_t from,
                 LetterCase letter_case) {
  if (letter_case == LetterCase::kExact) return s.find(pattern, from);
  // Adding keeps a pattern longer than s from matching; s.size() - pattern.size() would wrap round
  // to a huge bound.
  for (std::size_t at = from; at + pattern.size() <= s.size(); ++at) {
    if (AsciiEqualIgnoreCase(s.substr(at, pattern.size()), pattern)) return at;
  }
  return std::string_view::npos;
}

}  // namespace

const std::array<std::uint8_t, 256> FoldTable = [] {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
  const auto fold_range = [&](int first, int last) {
    for (int i = first; i <= last; ++i) table[i] = static_cast<std::uint8_t>(i + 0x20);
  };
  fold_range(0x41, 0x5A);
  fold_range(0xC0, 0xD6);
  fold_range(0xD8, 0xDE);
  // These fold by 0x10, and 0x9F by 0x60, so the 0x20 ranges above cannot cover them.
  table[0x8A] = 0x9A;
  table[0x8C] = 0x9C;
  table[0x8E] = 0x9E;
  table[0x9F] = 0xFF;
  return table;
}();

std::int32_t CompareTextFold(std::u16string_view s1, std::u16string_view s2) {
  const std::size_t n = std::min(s1.size(), s2.size());
  for (std::size_t k = 0; k < n; ++k) {
    std::int32_t a = s1[k];
    std::int32_t b = s2[k];
    if (a < 256) a = FoldTable[a];
    if (b < 256) b = FoldTable[b];
    if (a != b) return a - b;
  }
  return static_cast<std::int32_t>(s1.size()) - static_cast<std::int32_t>(s2.size());
}

std::int32_t CompareTextFold(std::string_view s1, std::string_view s2) {
  return CompareTextFold(Utf8ToUtf16(s1), Utf8ToUtf16(s2));
}

bool ReplaceAll(std::string& s, std::string_view old_pattern, std::string_view new_pattern,
                LetterCase letter_case) {
  // An empty pattern would match without moving the search on, and the loop would not end.
  if (old_pattern.empty() || s.empty()) return false;
  std::size_t found = Find(s, old_pattern, 0, letter_case);
  if (found == std::string::npos) return false;
  std::string result;
  result.reserve(s.size());
  std::size_t from = 0;
  while (found != std::string::npos) {
    result.append(s, from, found - from);
    result.append(new_pattern);
    // The search goes on in s past the match, so inserted text is not searched: "a" to "aa" turns
    // "aba" into "aabaa".
    from = found + old_pattern.size();
    found = Find(s, old_pattern, from, letter_case);
  }
  result.append(s, from, std::string::npos);
  s = std::move(result);
  return true;
}

std::string AsciiLowerCase(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = AsciiLower(c);
  return lowered;
}

std::string Joined(std::span<const std::string_view> words, std::string_view separator,
                   std::string_view quote) {
  std::string joined;
  for (const std::string_view word : words) {
    // No separator precedes the first word: a and b with separator "," and quote "'" give 'a','b'.
    if (!joined.empty()) joined += separator;
    joined.append(quote).append(word).append(quote);
  }
  return joined;
}

}  // namespace lintwick::platform
