// Where the files of a tree below a folder are staged: beside their targets in the folders that
// exist, each a change of its own; inside a staged copy of the outermost missing folder
// otherwise, which the commit gives its name whole.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "commit/transaction.h"

namespace lintwick::commit {

class StagedTree {
 public:
  // `root`: the tree's folder, whose parent exists.
  StagedTree(Transaction& transaction, std::string root);

  struct Target {
    std::string staged;
    // Staged beside the target, so that it is a change of its own (AddFile once written).
    bool own_change = false;
    // A file is at the target, checked to be replaceable.
    bool replaces = false;
  };
  // Where `target`, a collapsed path below the root, is staged. nullopt when something that is
  // no folder stands where one of its folders must be. Throws platform::OsError when a file
  // at the target cannot be replaced. Records new folders in the transaction.
  std::optional<Target> Plan(const std::string& target);

 private:
  // The staged name of `folder` ("" when it exists); nullopt when a file is in its way.
  std::optional<std::string> StagedFolder(const std::string& folder);

  Transaction& transaction_;
  std::string root_parent_;
  std::unordered_map<std::string, std::optional<std::string>> folders_;
};

}  // namespace lintwick::commit
