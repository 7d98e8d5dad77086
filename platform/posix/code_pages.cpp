// 8-bit code pages through ICU's converters, named as ICU knows them; Windows-1252, the ANSI code
// page of every system but Windows and the one most documents use, from a table of its own.
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/posix/icu.h"

namespace lintwick::platform {

namespace {

constexpr unsigned kWindows1252 = 1252;
constexpr unsigned kFirstIso8859 = 28590;

// Windows-1252's bytes 0x80 to 0x9F; the others are the code points of their value. The five
// bytes it leaves unassigned give the C1 control of their value.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  //
};

std::string ConverterName(unsigned code_page) {
  if (code_page > kFirstIso8859) return "ISO-8859-" + std::to_string(code_page - kFirstIso8859);
  return "windows-" + std::to_string(code_page);
}

}  // namespace

// Each byte on its own, stopping at a byte the table leaves undefined instead of substituting.
std::optional<std::array<char16_t, 256>> CodePageCharacters(unsigned code_page) {
  std::array<char16_t, 256> characters{};
  if (code_page == kWindows1252) {
    for (unsigned byte = 0; byte < characters.size(); ++byte) {
      characters[byte] =
          byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : static_cast<char16_t>(byte);
    }
    return characters;
  }
  const icu::Library* library = icu::Loaded();
  if (library == nullptr) return std::nullopt;
  const auto close = [library](UConverter* converter) { library->close_converter(converter); };
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UConverter, decltype(close)> converter(
      library->open_converter(ConverterName(code_page).c_str(), &status), close);
  if (U_FAILURE(status)) return std::nullopt;
  library->set_to_unicode_callback(converter.get(), library->stop_on_error, nullptr, nullptr,
                                   nullptr, &status);
  if (U_FAILURE(status)) return std::nullopt;
  for (unsigned byte = 0; byte < characters.size(); ++byte) {
    const char in = static_cast<char>(byte);
    UChar out[2] = {};
    status = U_ZERO_ERROR;
    const int32_t length = library->to_unicode(converter.get(), out, 2, &in, 1, &status);
    characters[byte] = U_SUCCESS(status) && length == 1 ? out[0] : static_cast<char16_t>(byte);
  }
  return characters;
}

}  // namespace lintwick::platform
