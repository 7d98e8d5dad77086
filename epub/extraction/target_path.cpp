/*
 * Joins an item's native relative name to the source folder and collapses the result once it has
 * passed the checks.
 */
#include "epub/extraction/target_path.h"

#include "epub/manifest_resolution.h"
#include "platform/paths.h"

namespace lintwick::epub {

std::string TargetPath(const ManifestItem& item, const std::string& folder) {
  const std::string relative_path = NativeRelativePath(item.relative_name);
  const std::string target_path = folder + relative_path;
  // The NUL test looks at the item's part alone.
  if (relative_path.find('\0') != std::string::npos || !platform::IsBelow(target_path, folder)) {
    return "";
  }
  return platform::CollapsedPath(target_path);
}

}  // namespace lintwick::epub
