// Character and entity references: the five predefined entities and numeric references. No other
// entity is ever expanded, whatever a document type declaration defines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lintwick::xml {

struct DecodedReference {
  char32_t code_point;
  std::size_t length;  // of the reference text, "&" to ";" inclusive
};

// The reference that starts at text[pos] (an "&"): "&amp;", "&lt;", "&gt;", "&apos;", "&quot;",
// or "&#" decimal digits ";" / "&#x" hexadecimal digits ";" whose value is at most
// `max_numeric`. A reference to a high surrogate directly followed by one to a low surrogate
// reads as the character that the pair encodes, since characters beyond U+FFFF are written as
// such pairs. nullopt for anything else.
std::optional<DecodedReference> ReadReference(std::string_view text, std::size_t pos,
                                              char32_t max_numeric);

// `text` with every reference that ReadReference accepts decoded; anything else, a lone "&"
// included, stays as written.
std::string DecodeReferences(std::string_view text, char32_t max_numeric);

}  // namespace lintwick::xml
