// Text routines that need no system, shared by the layers above: a comparison with letter case
// folded by a fixed table, replacing every occurrence of a pattern, lower-casing ASCII, and
// joining words.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lintwick::platform {

// Case folding of the UTF-16 code units below 256: ASCII and the Windows-1252 letters.
extern const std::array<std::uint8_t, 256> FoldTable;

// Compares two texts code unit by code unit in UTF-16 after folding through FoldTable: 0 when
// equal, otherwise the difference of the first differing folded units, or of the lengths.
std::int32_t CompareTextFold(std::u16string_view s1, std::u16string_view s2);
// The same on UTF-8 texts, compared as their UTF-16 forms.
std::int32_t CompareTextFold(std::string_view s1, std::string_view s2);

// How a pattern matches: byte for byte, or with the letters A to Z matching either case.
enum class LetterCase { kExact, kIgnoreAscii };

// Replaces every occurrence of `old_pattern` in `s`, left to right, never searching inserted
// text again. Returns whether anything was replaced. Works on UTF-8 as on UTF-16: a byte match
// of valid UTF-8 always falls on character boundaries.
bool ReplaceAll(std::string& s, std::string_view old_pattern, std::string_view new_pattern,
                LetterCase letter_case = LetterCase::kExact);

// The text with the letters A to Z lower-cased and every other byte as it is: the same folding
// whatever the user's locale (no dotless i), for keys that must not depend on it.
std::string AsciiLowerCase(std::string_view text);

// `words` joined by `separator`, each between `quote`s: Joined({"a", "b"}, " or ", "\"") gives
// "a" or "b" in quotes.
std::string Joined(std::span<const std::string_view> words, std::string_view separator,
                   std::string_view quote = {});

}  // namespace lintwick::platform
