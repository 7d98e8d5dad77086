/*
 * Decides where each file of a tree is written before the commit. Plan asks StagedFolder about the
 * target's folder, which climbs through missing parents to one that exists and remembers each
 * answer. That answer has three forms: empty for a folder that exists, a staged name for a missing
 * one, nullopt for a blocked one.
 */
#include "commit/staged_tree.h"

#include "platform/paths.h"
#include "platform/platform.h"

namespace lintwick::commit {

namespace {

std::string LastName(const std::string& path) {
  const std::string folder = platform::FolderPart(path);
  return path.substr(folder.size());
}

}  // namespace

StagedTree::StagedTree(Transaction& transaction, std::string root)
    : transaction_(transaction),
      root_parent_(platform::WithoutTrailingSeparator(
          platform::FolderPart(platform::WithoutTrailingSeparator(root)))) {}

std::optional<std::string> StagedTree::StagedFolder(const std::string& folder) {
  if (folder == root_parent_ || folder.empty()) return std::string();
  if (const auto known = folders_.find(folder); known != folders_.end()) return known->second;
  std::optional<std::string> staged;
  if (platform::FolderExists(folder)) {
    staged = std::string();
  } else if (!platform::PathExists(folder)) {
    const std::string parent = platform::WithoutTrailingSeparator(platform::FolderPart(folder));
    // A path that is its own parent ends the climb.
    const std::optional<std::string> staged_parent =
        parent == folder ? std::string() : StagedFolder(parent);
    // Only the outermost missing folder becomes a change. With "/b" present, "/b/x/y" is staged as
    // "/b/x.lwtmp-T/y" for token T, and renaming "/b/x" carries it along.
    if (staged_parent && staged_parent->empty()) {
      transaction_.AddNewFolder(folder);
      staged = transaction_.StagedName(folder);
    } else if (staged_parent) {
      staged = platform::WithTrailingSeparator(*staged_parent) + LastName(folder);
    }
  }
  folders_.emplace(folder, staged);
  return staged;
}

std::optional<StagedTree::Target> StagedTree::Plan(const std::string& target) {
  const std::optional<std::string> folder =
      StagedFolder(platform::WithoutTrailingSeparator(platform::FolderPart(target)));
  if (!folder) return std::nullopt;
  Target planned;
  // The target's folder does not exist yet, so there is no file to replace and no change to add.
  if (!folder->empty()) {
    planned.staged = platform::WithTrailingSeparator(*folder) + LastName(target);
    return planned;
  }
  planned.staged = transaction_.StagedName(target);
  planned.own_change = true;
  if (platform::PathExists(target)) {
    platform::CheckReplaceable(target);
    planned.replaces = true;
  }
  return planned;
}

}  // namespace lintwick::commit
