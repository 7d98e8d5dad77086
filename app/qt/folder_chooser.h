// ChooseFolder: Qt's folder dialog, modal over `owner`, starting at `folder` (possibly empty).
// True when the user confirmed a folder, which is then in `folder`; false leaves it unchanged.
#pragma once

#include <string>

class QWidget;

namespace lintwick::app {

bool ChooseFolder(const std::string& title, std::string& folder, QWidget* owner,
                  bool allow_new_folder);

}  // namespace lintwick::app
