// A control's description as screen readers read it after its name: the four "Browse..."
// buttons share their caption, and the description tells them apart.
#pragma once

#include "app/win32/windows_api.h"

#include <string>

namespace lintwick::app {

// From now on the accessible object of `control` (the system's own for its class) answers
// `description` when asked for its description. The control keeps the text until it is
// destroyed. Once for each control.
void SetAccessibleDescription(HWND control, std::wstring description);

}  // namespace lintwick::app
