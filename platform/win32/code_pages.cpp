// 8-bit code pages through MultiByteToWideChar, which knows them by their identifiers.
#include <windows.h>

#include "platform/platform.h"

namespace lintwick::platform {

// Each byte on its own, refusing a byte the table leaves undefined instead of substituting.
std::optional<std::array<char16_t, 256>> CodePageCharacters(unsigned code_page) {
  if (!::IsValidCodePage(code_page)) return std::nullopt;
  std::array<char16_t, 256> characters{};
  for (unsigned byte = 0; byte < characters.size(); ++byte) {
    const char in = static_cast<char>(byte);
    wchar_t out = 0;
    const int length = ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, &in, 1, &out, 1);
    characters[byte] = length == 1 ? static_cast<char16_t>(out) : static_cast<char16_t>(byte);
  }
  return characters;
}

}  // namespace lintwick::platform
