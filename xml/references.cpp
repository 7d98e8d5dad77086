/*
 * Turns references in UTF-8 text into the characters they stand for. DecodeReferences copies plain
 * text up to each ampersand and hands that position to ReadReference, which reads one reference
 * and looks at a second only after a high surrogate. A failed read travels back as nullopt with
 * nothing consumed, and no state is kept between calls.
 */
#include "xml/references.h"

#include "platform/unicode.h"

namespace lintwick::xml {

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;

bool IsHighSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<DecodedReference> ReadNumeric(std::string_view text, std::size_t pos,
                                            char32_t max_numeric) {
  std::size_t i = pos + 2;  // past "&#"
  int base = 10;
  if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  }
  const std::size_t digits_start = i;
  char32_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) break;
    value = value * base + static_cast<char32_t>(digit);
    // Checked after every digit, so a long run of digits stops early instead of wrapping around:
    // with a limit of 0x10FFFF, value never exceeds 0x10FFFFF here.
    if (value > max_numeric) return std::nullopt;
  }
  // Refuses a reference without digits, such as &#; or &#x;, and one whose digits do not run
  // straight into a semicolon.
  if (i == digits_start || i >= text.size() || text[i] != ';') return std::nullopt;
  // For &#x41; at pos 0, i stops at 5, giving code point 65 and length 6.
  return DecodedReference{value, i + 1 - pos};
}

std::optional<DecodedReference> ReadSingle(std::string_view text, std::size_t pos,
                                           char32_t max_numeric) {
  struct Named {
    std::string_view text;
    char32_t code_point;
  };
  static constexpr Named kPredefined[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};
  const std::string_view rest = text.substr(pos);
  if (rest.starts_with("&#")) return ReadNumeric(text, pos, max_numeric);
  for (const Named& named : kPredefined) {
    if (rest.starts_with(named.text)) return DecodedReference{named.code_point, named.text.size()};
  }
  return std::nullopt;
}

}  // namespace

std::optional<DecodedReference> ReadReference(std::string_view text, std::size_t pos,
                                              char32_t max_numeric) {
  std::optional<DecodedReference> first = ReadSingle(text, pos, max_numeric);
  if (!first || !IsHighSurrogate(first->code_point)) return first;
  const std::size_t next = pos + first->length;
  if (next < text.size() && text[next] == '&') {
    const std::optional<DecodedReference> second = ReadSingle(text, next, max_numeric);
    if (second && IsLowSurrogate(second->code_point)) {
      // Each surrogate carries ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
      // 0x1F600.
      const char32_t combined =
          0x10000 + ((first->code_point - 0xD800) << 10) + (second->code_point - 0xDC00);
      if (combined <= kMaxCodePoint) {
        return DecodedReference{combined, first->length + second->length};
      }
    }
  }
  return first;
}

std::string DecodeReferences(std::string_view text, char32_t max_numeric) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t ampersand = text.find('&', i);
    if (ampersand == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, ampersand - i));
    if (const auto reference = ReadReference(text, ampersand, max_numeric)) {
      platform::AppendUtf8(out, reference->code_point);
      // Resumes past the whole reference, so decoded output is not decoded again: &amp;lt; becomes
      // &lt; and stays so.
      i = ampersand + reference->length;
    } else {
      out += '&';
      // Steps over the ampersand alone, so a reference right behind it is still found: &&lt;
      // becomes &<.
      i = ampersand + 1;
    }
  }
  return out;
}

}  // namespace lintwick::xml
