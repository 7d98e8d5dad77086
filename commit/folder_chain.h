#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace lintwick::commit {

// Makes folders present, with every missing folder above them, remembering which are known to
// exist so that a book of many files in few folders asks the file system once per folder.
class FolderChain {
 public:
  // Makes `folder` present. Creation that fails is not reported here: the caller tests the
  // folder afterwards. Returns the folders it created, outermost first.
  std::vector<std::string> MakePresent(const std::string& folder);
  bool IsPresent(const std::string& folder);

 private:
  std::unordered_set<std::string> known_present_;
};

}  // namespace lintwick::commit
