// Locale-aware comparison with case ignored: CompareStringW in the user's locale.
#include <windows.h>

#include "platform/platform.h"
#include "platform/unicode.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {

int CompareIgnoreCase(std::string_view a, std::string_view b) {
  const std::wstring wide_a = Wide(a);
  const std::wstring wide_b = Wide(b);
  const int result = ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wide_a.data(),
                                      static_cast<int>(wide_a.size()), wide_b.data(),
                                      static_cast<int>(wide_b.size()));
  if (result == 0) return a.compare(b);
  return result - CSTR_EQUAL;
}

bool EqualIgnoreCase(std::string_view a, std::string_view b) {
  // As on every system: ASCII names need no call into the locale.
  if (IsAscii(a) && IsAscii(b)) return AsciiEqualIgnoreCase(a, b);
  return CompareIgnoreCase(a, b) == 0;
}

}  // namespace lintwick::platform
