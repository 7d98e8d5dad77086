// The program's start: common controls, the window, the message loop.
#pragma once

#include "app/win32/windows_api.h"

namespace lintwick::app {

int RunLintwick(HINSTANCE instance, int show_command);

}  // namespace lintwick::app
