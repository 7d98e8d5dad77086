#include "commit/debris.h"

#include <functional>

#include "commit/changes.h"
#include "commit/temporary_names.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace lintwick::commit {

namespace {

// Whether the entry is a temporary to remove: of this process (an earlier run of it), or of one
// that has ended.
bool IsLeftOver(const std::string& file_name) {
  const std::optional<std::uint64_t> writer = TemporaryWriter(file_name);
  if (!writer) return false;
  return *writer == platform::CurrentProcessId() || !platform::ProcessIsRunning(*writer);
}

// What is done with each temporary found.
using Action = std::function<void(const std::string&)>;

std::size_t VisitBelow(const std::string& folder, const Action& action) {
  std::size_t found = 0;
  for (const platform::FolderEntry& entry : platform::FolderEntries(folder)) {
    const std::string path = platform::WithTrailingSeparator(folder) + entry.name;
    if (IsLeftOver(entry.name)) {
      // A staged folder goes whole: nothing below it is walked.
      action(path);
      ++found;
    } else if (entry.kind == platform::NameKind::kFolder) {
      found += VisitBelow(path, action);
    }
  }
  return found;
}

std::size_t VisitDebris(const std::string& place, const Action& action) {
  const std::string path = PlaceName(place);
  const std::string parent = platform::FolderPart(path);
  // Only the place's own: another place's name may begin with this one's.
  const std::string prefix = TemporaryName(path.substr(parent.size()), "");
  std::size_t found = 0;
  for (const platform::FolderEntry& entry :
       platform::FolderEntries(parent.empty() ? "." : parent)) {
    if (!entry.name.starts_with(prefix) || !IsLeftOver(entry.name)) continue;
    action(parent + entry.name);
    ++found;
  }
  if (platform::KindOfName(path) == platform::NameKind::kFolder) {
    found += VisitBelow(path, action);
  }
  return found;
}

}  // namespace

std::size_t RemoveDebris(const std::string& place) {
  return VisitDebris(place, RemoveStaged);
}

std::size_t CountDebris(const std::string& place) {
  return VisitDebris(place, [](const std::string&) {});
}

}  // namespace lintwick::commit
