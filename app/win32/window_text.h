// A window's text: a control's caption, a field's contents.
#pragma once

#include <string>

#include "app/win32/windows_api.h"

namespace lintwick::app {

inline std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

}  // namespace lintwick::app
