#include "app/starting_folder.h"

namespace lintwick::app {

std::string StartingFolder(const std::string& folder, PathStyle style) {
  if (style == PathStyle::kPosix && folder.size() == 1) return folder;
  return WithoutTrailingSeparator(folder, style);
}

}  // namespace lintwick::app
