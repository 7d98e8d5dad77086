// Where the folder chooser starts: the source folder's text without its one trailing separator,
// so that a drive root such as C:\ is asked for as C:. The POSIX root "/" keeps its only
// character.
#pragma once

#include <string>

#include "platform/paths.h"

namespace lintwick::app {

std::string StartingFolder(const std::string& folder,
                           platform::PathStyle style = platform::kNativePathStyle);

}  // namespace lintwick::app
