// ChooseFolder: the system's folder chooser as a modal dialog over `owner`, starting at `folder`
// (possibly empty). True when the user confirmed a folder that has a file-system path, which is
// then in `folder`; false leaves `folder` unchanged.
#pragma once

#include <string>

class QWidget;

namespace lintwick::app {

bool ChooseFolder(const std::string& title, std::string& folder, QWidget* owner,
                  bool allow_new_folder);

// The starting folder: without its one trailing separator, unless that is all it is.
std::string StartingFolder(const std::string& folder);

}  // namespace lintwick::app
