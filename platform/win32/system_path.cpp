/*
 * Widens a path, makes it full against the current folder and lets ExtendedLengthPath choose
 * between the two forms.
 */
#include "platform/win32/system_path.h"

#include <windows.h>

#include "platform/extended_path.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {

std::wstring SystemPath(std::string_view path) {
  std::wstring wide = Wide(path);
  if (wide.empty()) return wide;
  // Relative paths too: the current folder may make them long.
  std::wstring full(MAX_PATH, L'\0');
  DWORD length =
      ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // Too small a buffer returns the size needed, terminator included; success returns the length
  // without it.
  if (length >= full.size()) {
    full.resize(length);
    length = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  }
  // On failure the path goes on as given.
  if (length == 0 || length >= full.size()) return wide;
  full.resize(length);
  return ExtendedLengthPath(wide, full);
}

}  // namespace lintwick::platform
