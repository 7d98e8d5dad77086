// Letter case through ICU in the user's locale. Like LCMapStringW, the mapping takes one
// character to one character of the same UTF-16 length: a character whose full mapping would
// grow ("ß" to "SS") or change length gets its simple mapping or stays as it is, so a position
// found in a mapped text is the same position in the original. Each character is mapped on its
// own, without the context rules (Greek final sigma) that LCMapStringW does not apply either.
// File names are upper-cased apart, as Windows compares them: by no locale.
#include <unicode/utf16.h>

#include <array>
#include <string>

#include "platform/platform.h"
#include "platform/posix/icu.h"
#include "platform/posix/plain_locale.h"
#include "platform/unicode.h"

namespace lintwick::platform {

namespace {

enum class Case { kUpper, kLower };

// ICU's default locale follows LC_ALL, LC_MESSAGES and LANG. The C and POSIX locales come out as
// en_US_POSIX, which, unlike its collation, maps case by the root rules; so the default locale
// serves as it is.
const char* UserLocale() {
  static const std::string locale = icu::Loaded() == nullptr ? "" : icu::Loaded()->default_locale();
  return locale.c_str();
}

// Turkish and Azeri map the ASCII letters i and I to dotted and dotless forms; every other
// language maps ASCII as ASCII, which needs no call into ICU.
bool AsciiMapsPlainly() {
  static const bool plain = [] {
    if (IsPlainLocale() || icu::Loaded() == nullptr) return true;
    std::array<char, ULOC_LANG_CAPACITY> language{};
    UErrorCode status = U_ZERO_ERROR;
    icu::Loaded()->language_of(UserLocale(), language.data(), language.size(), &status);
    const std::string_view name = U_SUCCESS(status) ? language.data() : "";
    return name != "tr" && name != "az";
  }();
  return plain;
}

// The locale's full mapping of one character when it is one character of the same UTF-16
// length, else the simple mapping when that keeps the length, else the character itself.
char32_t MapCharacter(char32_t c, Case to) {
  const icu::Library* library = icu::Loaded();
  if (library == nullptr) {
    if (to == Case::kUpper && c >= 'a' && c <= 'z') return c - 32;
    if (to == Case::kLower && c >= 'A' && c <= 'Z') return c + 32;
    return c;
  }
  std::array<UChar, 2> source{};
  int32_t source_length = 0;
  U16_APPEND_UNSAFE(source.data(), source_length, static_cast<UChar32>(c));
  std::array<UChar, 8> mapped{};
  UErrorCode status = U_ZERO_ERROR;
  const auto map_string = to == Case::kUpper ? library->string_to_upper : library->string_to_lower;
  const int32_t mapped_length =
      map_string(mapped.data(), mapped.size(), source.data(), source_length, UserLocale(), &status);
  if (U_SUCCESS(status) && mapped_length == source_length &&
      (source_length == 1 || U16_IS_LEAD(mapped[0]))) {
    const UChar32 result =
        source_length == 1 ? mapped[0] : U16_GET_SUPPLEMENTARY(mapped[0], mapped[1]);
    return static_cast<char32_t>(result);
  }
  const UChar32 simple =
      (to == Case::kUpper ? library->to_upper : library->to_lower)(static_cast<UChar32>(c));
  return U16_LENGTH(simple) == source_length ? static_cast<char32_t>(simple) : c;
}

std::string MapText(std::string_view text, Case to) {
  std::string result;
  result.reserve(text.size());
  const std::u16string wide = Utf8ToUtf16(text);
  for (std::size_t i = 0; i < wide.size();) {
    UChar32 c = 0;
    U16_NEXT_UNSAFE(wide.data(), i, c);
    if (c < 0x80 && AsciiMapsPlainly()) {
      if (to == Case::kUpper && c >= 'a' && c <= 'z') c -= 32;
      if (to == Case::kLower && c >= 'A' && c <= 'Z') c += 32;
      result += static_cast<char>(c);
    } else {
      AppendUtf8(result, MapCharacter(static_cast<char32_t>(c), to));
    }
  }
  return result;
}

}  // namespace

std::string UpperCase(std::string_view text) {
  return MapText(text, Case::kUpper);
}

std::string LowerCase(std::string_view text) {
  return MapText(text, Case::kLower);
}

// ICU's simple mapping stands in for the table by which Windows folds file names; ASCII names,
// the common case, need no ICU.
std::string FileNameUpperCase(std::string_view name) {
  if (IsAscii(name) || icu::Loaded() == nullptr) {
    std::string upper(name);
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
  }
  std::u16string wide = Utf8ToUtf16(name);
  for (char16_t& unit : wide) {
    if (unit < 0x80 || U16_IS_SURROGATE(unit)) {
      if (unit >= 'a' && unit <= 'z') unit = static_cast<char16_t>(unit - 'a' + 'A');
      continue;
    }
    const UChar32 upper = icu::Loaded()->to_upper(unit);
    if (upper <= 0xFFFF) unit = static_cast<char16_t>(upper);
  }
  return Utf16ToUtf8(wide);
}

}  // namespace lintwick::platform
