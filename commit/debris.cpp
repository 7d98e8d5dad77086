#include "commit/debris.h"

#include <filesystem>

#include "commit/changes.h"
#include "commit/temporary_names.h"
#include "platform/file_system_path.h"
#include "platform/platform.h"

namespace lintwick::commit {

namespace {

namespace fs = std::filesystem;

// Whether the entry is a temporary to remove: of this process (an earlier run of it), or of one
// that has ended.
bool IsLeftOver(const std::string& file_name) {
  const std::optional<std::uint64_t> writer = TemporaryWriter(file_name);
  if (!writer) return false;
  return *writer == platform::CurrentProcessId() || !platform::ProcessIsRunning(*writer);
}

std::size_t RemoveBelow(const fs::path& folder) {
  std::size_t removed = 0;
  std::error_code error;
  fs::recursive_directory_iterator it(folder, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (!IsLeftOver(platform::Utf8FromPath(it->path().filename()))) continue;
    // A staged folder goes whole: nothing below it is walked.
    if (it->is_directory(error)) it.disable_recursion_pending();
    RemoveStaged(platform::Utf8FromPath(it->path()));
    ++removed;
  }
  return removed;
}

}  // namespace

std::size_t RemoveDebris(const std::string& place) {
  const fs::path path = platform::PathFromUtf8(PlaceName(place));
  // Only the place's own: another place's name may begin with this one's.
  const std::string prefix = TemporaryName(platform::Utf8FromPath(path.filename()), "");
  std::size_t removed = 0;
  std::error_code error;
  const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
  for (fs::directory_iterator it(parent, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    const std::string name = platform::Utf8FromPath(it->path().filename());
    if (!name.starts_with(prefix) || !IsLeftOver(name)) continue;
    RemoveStaged(platform::Utf8FromPath(it->path()));
    ++removed;
  }
  if (fs::is_directory(fs::symlink_status(path, error))) removed += RemoveBelow(path);
  return removed;
}

}  // namespace lintwick::commit
