/*
 * Creates a folder together with its missing parents, and caches the names found or made so that
 * later calls skip the file system. Only presence is cached, so a missing folder is looked up
 * again each time. A cached name is not checked again, even if the folder is removed later.
 */
#include "commit/folder_chain.h"

#include "platform/paths.h"
#include "platform/platform.h"

namespace lintwick::commit {

namespace {

bool IsDriveName(const std::string& folder) {
  return platform::kNativePathStyle == platform::PathStyle::kWindows && folder.size() == 2 &&
         folder[1] == ':';
}

}  // namespace

bool FolderChain::IsPresent(const std::string& folder) {
  const std::string name = platform::WithoutTrailingSeparator(folder);
  if (known_present_.contains(name)) return true;
  if (!platform::FolderExists(
          name.empty() ? std::string(1, platform::Separator(platform::kNativePathStyle)) : name)) {
    return false;
  }
  known_present_.insert(name);
  return true;
}

std::vector<std::string> FolderChain::MakePresent(const std::string& folder) {
  // Walk up to the first folder present, then create downwards: no recursion on the depth.
  std::vector<std::string> missing;
  std::string current = platform::WithoutTrailingSeparator(folder);
  while (true) {
    // A bare drive such as "C:" is never created, and a cached folder needs no lookup.
    if (IsDriveName(current) || known_present_.contains(current)) break;
    const std::string parent = platform::FolderPart(current);
    if (parent == current || current.empty()) break;
    if (platform::FolderExists(current)) {
      known_present_.insert(current);
      break;
    }
    missing.push_back(current);
    current = platform::WithoutTrailingSeparator(parent);
  }
  std::vector<std::string> created;
  // Outermost first, since a folder needs its parent: with only "a" present, "a/b/c" creates
  // "a/b", then "a/b/c".
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    switch (platform::CreateFolder(*it)) {
      case platform::CreateFolderResult::kCreated:
        created.push_back(*it);
        known_present_.insert(*it);
        break;
      case platform::CreateFolderResult::kAlreadyExists:
        break;  // a file of that name, or a folder made meanwhile: the caller's test decides
      case platform::CreateFolderResult::kFailed:
        // Deeper folders would lack this parent, so only those made so far are returned.
        return created;
    }
  }
  return created;
}

}  // namespace lintwick::commit
