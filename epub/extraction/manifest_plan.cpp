#include "epub/extraction/manifest_plan.h"

#include <set>
#include <stdexcept>
#include <unordered_map>

#include "commit/messages.h"
#include "commit/temporary_names.h"
#include "epub/extraction/target_path.h"
#include "epub/messages.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace lintwick::epub {

namespace {

// What the extraction finds at one of the folders of its files.
enum class FolderState {
  kPresent,
  kToMake,
  kBlocked,  // it, or a folder above it, is something that no folder can be made in
};

class FolderStates {
 public:
  FolderState Of(const std::string& folder) {
    if (const auto known = states_.find(folder); known != states_.end()) return known->second;
    FolderState state = FolderState::kToMake;
    if (platform::FolderExists(folder)) {
      state = FolderState::kPresent;
    } else if (platform::PathExists(folder)) {
      state = FolderState::kBlocked;
    } else {
      const std::string parent = platform::WithoutTrailingSeparator(platform::FolderPart(folder));
      // A root that is not there (a drive without a disk) cannot be made.
      if (parent == folder) {
        state = FolderState::kBlocked;
      } else if (!parent.empty() && Of(parent) == FolderState::kBlocked) {
        state = FolderState::kBlocked;
      }
    }
    states_.emplace(folder, state);
    return state;
  }

 private:
  std::unordered_map<std::string, FolderState> states_;
};

// The files below `folder`, a link counted as a file; the temporaries of interrupted runs,
// which the next run removes, are not counted.
std::size_t FilesBelow(const std::string& folder) {
  std::size_t files = 0;
  for (const platform::FolderEntry& entry : platform::FolderEntries(folder)) {
    if (commit::TemporaryWriter(entry.name)) continue;
    if (entry.kind == platform::NameKind::kFolder) {
      files += FilesBelow(platform::WithTrailingSeparator(folder) + entry.name);
    } else {
      ++files;
    }
  }
  return files;
}

}  // namespace

SourceFolderPlan PlanManifestFiles(const Book& book, const std::string& source_folder) {
  const std::string folder = platform::WithTrailingSeparator(source_folder);
  const std::string collapsed_folder = platform::CollapsedPath(folder);
  SourceFolderPlan plan;
  plan.folder_exists = platform::FolderExists(collapsed_folder);
  FolderStates folders;
  std::set<std::string> planned;
  const ManifestItem* first_blocked = nullptr;
  std::string first_blocked_target;
  // As the extraction plans its files: every file that would be replaced is checked first, and
  // a folder that cannot be made is met at its first item's turn.
  for (const ManifestItem& item : book.manifest.items) {
    if (item.kind != ManifestItem::Kind::kEntry) continue;
    const std::string target = TargetPath(item, folder);
    if (target.empty() || !planned.insert(target).second) continue;
    switch (folders.Of(platform::WithoutTrailingSeparator(platform::FolderPart(target)))) {
      case FolderState::kBlocked:
        if (first_blocked == nullptr) {
          first_blocked = &item;
          first_blocked_target = target;
        }
        break;
      case FolderState::kToMake:
        ++plan.new_files;
        break;
      case FolderState::kPresent:
        if (!platform::PathExists(target)) {
          ++plan.new_files;
          break;
        }
        try {
          platform::CheckReplaceable(target);
        } catch (const platform::OsError& error) {
          throw commit::messages::CannotCreateFile(target, error);
        }
        ++plan.replaced_files;
        break;
    }
  }
  if (first_blocked != nullptr) {
    throw std::runtime_error(
        messages::CannotCreateFolder(platform::FolderPart(first_blocked_target),
                                     NativeRelativePath(first_blocked->relative_name)));
  }
  if (plan.folder_exists) {
    const std::size_t there = FilesBelow(collapsed_folder);
    plan.files_left_alone = there > plan.replaced_files ? there - plan.replaced_files : 0;
  }
  return plan;
}

}  // namespace lintwick::epub
