#include "xml/text_encoding.h"

#include <array>

#include "platform/unicode.h"

namespace lintwick::xml {

namespace {

// Windows-1252 differs from ISO-8859-1 only in 0x80..0x9F; its five unused codes map to
// themselves, as Windows does.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string DecodeUtf16(std::string_view bytes, bool big_endian) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    units[i] = static_cast<char16_t>(big_endian ? (first << 8) | second : (second << 8) | first);
  }
  return Utf16ToUtf8(units);
}

std::string EncodeUtf16(std::string_view text, bool big_endian) {
  const std::u16string units = Utf8ToUtf16(text);
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? high : low;
    bytes += big_endian ? low : high;
  }
  return bytes;
}

char16_t SingleByteToUnit(unsigned char byte, ByteEncoding encoding) {
  if (encoding == ByteEncoding::kWindows1252 && byte >= 0x80 && byte <= 0x9F) {
    return kWindows1252High[byte - 0x80];
  }
  return byte;
}

char UnitToSingleByte(char16_t unit, ByteEncoding encoding) {
  if (unit < 0x80) return static_cast<char>(unit);
  if (encoding == ByteEncoding::kWindows1252) {
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
      if (kWindows1252High[i] == unit) return static_cast<char>(0x80 + i);
    }
    if (unit >= 0xA0 && unit <= 0xFF) return static_cast<char>(unit);
    return '?';
  }
  return unit <= 0xFF ? static_cast<char>(unit) : '?';
}

}  // namespace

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
    case ByteEncoding::kLatin1:
    case ByteEncoding::kWindows1252:
      break;
  }
  return "";
}

std::optional<ByteEncoding> SniffUtf16Declaration(std::string_view bytes) {
  using namespace std::string_view_literals;
  if (bytes.starts_with("<\0?\0"sv)) return ByteEncoding::kUtf16Le;
  if (bytes.starts_with("\0<\0?"sv)) return ByteEncoding::kUtf16Be;
  return std::nullopt;
}

std::optional<ByteEncoding> EncodingFromName(std::string_view name) {
  struct Known {
    std::string_view name;
    ByteEncoding encoding;
  };
  static constexpr Known kKnown[] = {
      {"utf-8", ByteEncoding::kUtf8},
      {"utf8", ByteEncoding::kUtf8},
      {"utf-16", ByteEncoding::kUtf16Le},
      {"utf-16le", ByteEncoding::kUtf16Le},
      {"unicode", ByteEncoding::kUtf16Le},
      {"utf-16be", ByteEncoding::kUtf16Be},
      {"iso-8859-1", ByteEncoding::kLatin1},
      {"latin1", ByteEncoding::kLatin1},
      {"us-ascii", ByteEncoding::kLatin1},
      {"ascii", ByteEncoding::kLatin1},
      {"windows-1252", ByteEncoding::kWindows1252},
      {"cp1252", ByteEncoding::kWindows1252},
  };
  for (const Known& known : kKnown) {
    if (AsciiEqualIgnoreCase(name, known.name)) return known.encoding;
  }
  return std::nullopt;
}

bool IsUtf16(ByteEncoding encoding) {
  return encoding == ByteEncoding::kUtf16Le || encoding == ByteEncoding::kUtf16Be;
}

std::string DecodeToUtf8(std::string_view bytes, ByteEncoding encoding) {
  switch (encoding) {
    case ByteEncoding::kUtf8:
      return std::string(bytes);
    case ByteEncoding::kUtf16Le:
    case ByteEncoding::kUtf16Be:
      return DecodeUtf16(bytes, encoding == ByteEncoding::kUtf16Be);
    case ByteEncoding::kLatin1:
    case ByteEncoding::kWindows1252:
      break;
  }
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    AppendUtf8(text, SingleByteToUnit(static_cast<unsigned char>(byte), encoding));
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
    case ByteEncoding::kLatin1:
    case ByteEncoding::kWindows1252:
      break;
  }
  std::string bytes;
  for (const char16_t unit : Utf8ToUtf16(text)) bytes += UnitToSingleByte(unit, encoding);
  return bytes;
}

}  // namespace lintwick::xml
