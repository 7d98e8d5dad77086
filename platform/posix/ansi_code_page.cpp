// The ANSI code page off Windows: Windows-1252, from the code page table once. Windows maps the
// five bytes that Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) to the C1
// controls of the same value, where the table has none; they are mapped as Windows does, so that
// every byte decodes and every decoded name encodes back to its bytes.
#include <array>
#include <map>
#include <optional>

#include "platform/platform.h"
#include "platform/unicode.h"

namespace lintwick::platform {

namespace {

constexpr char kDefaultCharacter = '?';

struct CodePage {
  std::array<char32_t, 256> to_unicode{};
  std::map<char32_t, char> from_unicode;
};

const CodePage& Windows1252() {
  static const CodePage code_page = [] {
    CodePage built;
    const std::optional<std::array<char16_t, 256>> characters = CodePageCharacters(1252);
    for (int byte = 0; byte < 256; ++byte) {
      const char32_t code_point = characters ? (*characters)[byte] : static_cast<char32_t>(byte);
      built.to_unicode[byte] = code_point;
      built.from_unicode.emplace(code_point, static_cast<char>(byte));
    }
    return built;
  }();
  return code_page;
}

}  // namespace

std::string AnsiToUtf8(std::string_view bytes) {
  const CodePage& code_page = Windows1252();
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes)
    AppendUtf8(text, code_page.to_unicode[static_cast<unsigned char>(byte)]);
  return text;
}

// One default character per character the code page lacks: per code point, a character beyond
// the Basic Multilingual Plane included, and per byte of malformed UTF-8.
std::string Utf8ToAnsi(std::string_view text) {
  const CodePage& code_page = Windows1252();
  const std::u16string units = Utf8ToUtf16(text);
  std::string bytes;
  bytes.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t code_point = units[i];
    const bool pair = code_point >= 0xD800 && code_point <= 0xDBFF && i + 1 < units.size() &&
                      units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
    if (pair) code_point = 0x10000 + ((code_point - 0xD800) << 10) + (units[++i] - 0xDC00);
    const auto found = code_page.from_unicode.find(code_point);
    bytes += found == code_page.from_unicode.end() ? kDefaultCharacter : found->second;
  }
  return bytes;
}

}  // namespace lintwick::platform
