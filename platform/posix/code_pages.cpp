// 8-bit code pages through ICU's converters, named as ICU knows them.
#include <unicode/ucnv.h>

#include <memory>
#include <string>

#include "platform/platform.h"

namespace lintwick::platform {

namespace {

constexpr unsigned kFirstIso8859 = 28590;

std::string ConverterName(unsigned code_page) {
  if (code_page > kFirstIso8859) return "ISO-8859-" + std::to_string(code_page - kFirstIso8859);
  return "windows-" + std::to_string(code_page);
}

struct CloseConverter {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};

}  // namespace

// Each byte on its own, stopping at a byte the table leaves undefined instead of substituting.
std::optional<std::array<char16_t, 256>> CodePageCharacters(unsigned code_page) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UConverter, CloseConverter> converter(
      ucnv_open(ConverterName(code_page).c_str(), &status));
  if (U_FAILURE(status)) return std::nullopt;
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return std::nullopt;
  std::array<char16_t, 256> characters{};
  for (unsigned byte = 0; byte < characters.size(); ++byte) {
    const char in = static_cast<char>(byte);
    UChar out[2] = {};
    status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter.get(), out, 2, &in, 1, &status);
    characters[byte] = U_SUCCESS(status) && length == 1 ? out[0] : static_cast<char16_t>(byte);
  }
  return characters;
}

}  // namespace lintwick::platform
