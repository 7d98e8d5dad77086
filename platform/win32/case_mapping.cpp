// Letter case by the user's locale through LCMapStringW, which maps each UTF-16 unit to one.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {

namespace {

std::string Map(std::string_view text, DWORD flags) {
  std::wstring wide = Wide(text);
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  std::wstring mapped(wide.size(), L'\0');
  if (::LCMapStringW(LOCALE_USER_DEFAULT, flags, wide.data(), size, mapped.data(), size) != size) {
    return std::string(text);
  }
  return Utf8(mapped);
}

}  // namespace

std::string UpperCase(std::string_view text) {
  return Map(text, LCMAP_UPPERCASE);
}

std::string LowerCase(std::string_view text) {
  return Map(text, LCMAP_LOWERCASE);
}

}  // namespace lintwick::platform
