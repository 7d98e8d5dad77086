// ChooseFolder: the shell's folder browser as a modal dialog over `owner`, starting at `folder`
// (possibly empty). True when the user confirmed a folder that has a file-system path, which is
// then in `folder` as the shell gives it; false leaves `folder` unchanged.
#pragma once

#include "app/win32/windows_api.h"

#include <string>

namespace lintwick::app {

bool ChooseFolder(const std::string& title, std::string& folder, HWND owner, bool allow_new_folder);

}  // namespace lintwick::app
