/*
 * Returns a one-character POSIX path as it is and leaves all other paths to
 * platform::WithoutTrailingSeparator.
 */
#include "app/starting_folder.h"

namespace lintwick::app {

std::string StartingFolder(const std::string& folder, platform::PathStyle style) {
  if (style == platform::PathStyle::kPosix && folder.size() == 1) return folder;
  return platform::WithoutTrailingSeparator(folder, style);
}

}  // namespace lintwick::app
