/*
 * Turns document bytes into UTF-8 text and back, and works out which encoding a byte-order mark, a
 * first "<?" or a declared name stands for. The numeric value of a ByteEncoding is a system code
 * page number, so an encoding may hold a number that has no enumerator, such as 1252. UTF-8 and
 * UTF-16 are converted directly, while other values go through a table that FindCodePage reads
 * from the system and keeps. EncodingFromName hands out such a value only after its table was
 * found, and both conversions depend on that, since they use the table without checking for null.
 */
#include "xml/text_encoding.h"

#include <array>
#include <charconv>
#include <map>

#include "platform/platform.h"
#include "platform/unicode.h"

namespace lintwick::xml {

namespace {

constexpr unsigned kFirstWindows = 1250;
constexpr unsigned kLastWindows = 1258;
constexpr unsigned kIso8859Base = 28590;
// The part numbers are listed singly because the range has gaps: 10 to 12 and 14 are refused even
// though their neighbours are accepted.
constexpr unsigned kIso8859Parts[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 15};

unsigned CodePageOf(ByteEncoding encoding) {
  return static_cast<unsigned>(encoding);
}

bool IsIso8859(unsigned code_page) {
  for (const unsigned part : kIso8859Parts) {
    if (code_page == kIso8859Base + part) return true;
  }
  return false;
}

// The characters of an 8-bit code page and the bytes they are written as, read from the system
// once per code page.
struct CodePage {
  std::array<char16_t, 256> characters;
  std::map<char16_t, char> bytes;
};

// A failed read is kept too, as an empty optional, so the system is not asked again for a code
// page it lacks. The result is nullptr in that case.
const CodePage* FindCodePage(unsigned code_page) {
  static std::map<unsigned, std::optional<CodePage>> known;
  auto found = known.find(code_page);
  if (found == known.end()) {
    std::optional<CodePage> read;
    if (const auto characters = platform::CodePageCharacters(code_page)) {
      read.emplace();
      read->characters = *characters;
      // The lowest byte wins where two bytes stand for one character.
      for (std::size_t byte = read->characters.size(); byte-- > 0;) {
        // The loop runs from 255 down to 0 and each assignment overwrites the one before, which
        // leaves the lowest byte in place.
        read->bytes[read->characters[byte]] = static_cast<char>(byte);
      }
    }
    found = known.emplace(code_page, std::move(read)).first;
  }
  // The pointer stays valid for later calls: a std::map does not move its entries when it grows,
  // and nothing is erased here.
  return found->second ? &*found->second : nullptr;
}

// The number that follows `prefix` at the start of `name`, the whole rest of it.
std::optional<unsigned> NumberAfter(std::string_view name, std::string_view prefix) {
  // A name no longer than the prefix has no number in it, so "cp" alone is refused here.
  if (name.size() <= prefix.size() ||
      !platform::AsciiEqualIgnoreCase(name.substr(0, prefix.size()), prefix)) {
    return std::nullopt;
  }
  unsigned number = 0;
  const char* end = name.data() + name.size();
  const auto [stop, error] = std::from_chars(name.data() + prefix.size(), end, number);
  // The digits must reach the end of the name: "cp1252x" stops early and fails, as does a sign or
  // a number too large for unsigned.
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// "windows-1250" and "cp1250"; "iso-8859-2", "iso8859-2" and "iso_8859-2".
std::optional<unsigned> CodePageNamed(std::string_view name) {
  for (const std::string_view prefix : {"windows-", "cp"}) {
    const auto number = NumberAfter(name, prefix);
    // A number out of range does not end the search, but no later prefix fits such a name: "cp437"
    // gives 437 and ends in nullopt.
    if (number && *number >= kFirstWindows && *number <= kLastWindows) return number;
  }
  for (const std::string_view prefix : {"iso-8859-", "iso8859-", "iso_8859-"}) {
    const auto part = NumberAfter(name, prefix);
    // "iso-8859-2" gives 28590 + 2 = 28592, which is accepted; "iso-8859-10" gives 28600, which is
    // not in the list.
    if (part && IsIso8859(kIso8859Base + *part)) return kIso8859Base + *part;
  }
  return std::nullopt;
}

std::string DecodeUtf16(std::string_view bytes, bool big_endian) {
  // Halving the size drops an odd last byte, so five bytes make two units and the loop never reads
  // past the end.
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Without the cast to unsigned char, a byte from 0x80 up could be negative and would spoil the
    // other half of the unit.
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    units[i] = static_cast<char16_t>(big_endian ? (first << 8) | second : (second << 8) | first);
  }
  return platform::Utf16ToUtf8(units);
}

std::string EncodeUtf16(std::string_view text, bool big_endian) {
  const std::u16string units = platform::Utf8ToUtf16(text);
  std::string bytes;
  bytes.reserve(units.size() * 2);
  // Characters above U+FFFF are already two units here, and only the bytes within a unit depend on
  // the byte order. U+20AC becomes 20 AC in big-endian and AC 20 in little-endian.
  for (const char16_t unit : units) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? high : low;
    bytes += big_endian ? low : high;
  }
  return bytes;
}

}  // namespace

// No mark is the beginning of another, so the order of the tests does not matter. The length tells
// the caller how many bytes to skip before decoding.
std::optional<ByteOrderMark> DetectByteOrderMark(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return ByteOrderMark{ByteEncoding::kUtf8, 3};
  if (bytes.starts_with("\xFF\xFE")) return ByteOrderMark{ByteEncoding::kUtf16Le, 2};
  if (bytes.starts_with("\xFE\xFF")) return ByteOrderMark{ByteEncoding::kUtf16Be, 2};
  return std::nullopt;
}

std::string_view ByteOrderMarkOf(ByteEncoding encoding) {
  switch (encoding) {
    case ByteEncoding::kUtf8:
      return "\xEF\xBB\xBF";
    case ByteEncoding::kUtf16Le:
      return "\xFF\xFE";
    case ByteEncoding::kUtf16Be:
      return "\xFE\xFF";
    default:
      return "";
  }
}

std::optional<ByteEncoding> SniffUtf16Declaration(std::string_view bytes) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the zero bytes in the pattern. A plain literal would end at its first
  // zero, making the second pattern empty, and an empty prefix matches every input.
  if (bytes.starts_with("<\0?\0"sv)) return ByteEncoding::kUtf16Le;
  if (bytes.starts_with("\0<\0?"sv)) return ByteEncoding::kUtf16Be;
  return std::nullopt;
}

// US-ASCII is read as ISO-8859-1, which agrees with it on every byte it defines.
std::optional<ByteEncoding> EncodingFromName(std::string_view name) {
  struct Known {
    std::string_view name;
    ByteEncoding encoding;
  };
  static constexpr Known kKnown[] = {
      {"utf-8", ByteEncoding::kUtf8},      {"utf8", ByteEncoding::kUtf8},
      {"utf-16", ByteEncoding::kUtf16Le},  {"utf-16le", ByteEncoding::kUtf16Le},
      {"unicode", ByteEncoding::kUtf16Le}, {"utf-16be", ByteEncoding::kUtf16Be},
      {"latin1", ByteEncoding::kLatin1},   {"us-ascii", ByteEncoding::kLatin1},
      {"ascii", ByteEncoding::kLatin1},
  };
  std::optional<unsigned> code_page;
  for (const Known& known : kKnown) {
    if (platform::AsciiEqualIgnoreCase(name, known.name)) {
      // UTF-8 and UTF-16 need no table and are returned at once. The Latin-1 names go on to the
      // check below, because their conversion does need one.
      if (known.encoding != ByteEncoding::kLatin1) return known.encoding;
      code_page = CodePageOf(known.encoding);
    }
  }
  if (!code_page) code_page = CodePageNamed(name);
  if (!code_page || FindCodePage(*code_page) == nullptr) return std::nullopt;
  // The enum has a 16-bit underlying type, so it can hold a number without an enumerator: "cp1250"
  // comes back as the value 1250.
  return static_cast<ByteEncoding>(*code_page);
}

bool IsUtf16(ByteEncoding encoding) {
  return encoding == ByteEncoding::kUtf16Le || encoding == ByteEncoding::kUtf16Be;
}

// An 8-bit encoding is only ever made by EncodingFromName, which found its code page.
std::string DecodeToUtf8(std::string_view bytes, ByteEncoding encoding) {
  switch (encoding) {
    case ByteEncoding::kUtf8:
      return std::string(bytes);
    case ByteEncoding::kUtf16Le:
    case ByteEncoding::kUtf16Be:
      return DecodeUtf16(bytes, encoding == ByteEncoding::kUtf16Be);
    default:
      break;
  }
  const CodePage& code_page = *FindCodePage(CodePageOf(encoding));
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    // Each byte stands for one character, and the cast keeps the index within 0 to 255 where char
    // is signed.
    platform::AppendUtf8(text, code_page.characters[static_cast<unsigned char>(byte)]);
  }
  return text;
}

std::string EncodeFromUtf8(std::string_view text, ByteEncoding encoding) {
  switch (encoding) {
    case ByteEncoding::kUtf8:
      return std::string(text);
    case ByteEncoding::kUtf16Le:
    case ByteEncoding::kUtf16Be:
      return EncodeUtf16(text, encoding == ByteEncoding::kUtf16Be);
    default:
      break;
  }
  const CodePage& code_page = *FindCodePage(CodePageOf(encoding));
  std::string bytes;
  // The lookup goes by UTF-16 unit, so a character above U+FFFF is looked up as two halves and
  // gives two question marks when neither is found.
  for (const char16_t unit : platform::Utf8ToUtf16(text)) {
    const auto found = code_page.bytes.find(unit);
    bytes += found == code_page.bytes.end() ? '?' : found->second;
  }
  return bytes;
}

}  // namespace lintwick::xml
