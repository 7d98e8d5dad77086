// Letter case through LCMapStringW and LCMapStringEx, which map each UTF-16 unit to one: by the
// user's locale, and as Windows folds file names.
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

// The invariant locale's upper case is the simple mapping of each unit, as the file system's
// table folds names; a surrogate pair is put back as it was, since the table holds single units.
std::string FileNameUpperCase(std::string_view name) {
  const std::wstring wide = Wide(name);
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  std::wstring mapped(wide.size(), L'\0');
  if (::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), size, mapped.data(),
                      size, nullptr, nullptr, 0) != size) {
    return std::string(name);
  }
  for (std::size_t i = 0; i < wide.size(); ++i) {
    if (IS_SURROGATE_PAIR(wide[i], i + 1 < wide.size() ? wide[i + 1] : L'\0')) {
      mapped[i] = wide[i];
      mapped[i + 1] = wide[i + 1];
      ++i;
    }
  }
  return Utf8(mapped);
}

}  // namespace lintwick::platform
