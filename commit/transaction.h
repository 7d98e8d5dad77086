// The files of one run, staged under temporary names and given their real names together by a
// commit that can be taken back: before the first rename a journal lists the changes and the
// staged data is made durable; a replaced file is kept aside until the commit is complete; a
// failure during the commit puts every name back as it was.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "commit/journal.h"
#include "commit/place_hold.h"
#include "platform/platform.h"

namespace lintwick::commit {

class Transaction {
 public:
  explicit Transaction(const PlaceHold& hold);
  // Not committed: everything staged is removed, and no real name has changed.
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Where the data that is to take `target`'s name is staged: a file, or a folder made whole
  // under that name.
  std::string StagedName(std::string_view target) const;

  // Records what was staged for `target`, in the order of the commit. A new folder is recorded
  // before anything is staged in it, so that a failure on the way removes it whole.
  void AddNewFolder(std::string target);
  void AddFile(std::string target, bool replaces);

  // The source folder: when it exists, it must still be the same folder when the commit begins
  // and when it has ended. (One that the commit creates is staged under a name of this run's
  // until then.) Throws platform::OsError when an existing folder cannot be opened.
  void WatchFolder(const std::string& folder);

  // Makes the staged data durable and gives every change its name. Throws std::runtime_error
  // with the message to show, after putting back every name as it was; platform::Interrupted
  // when the user interrupted the run before its end, the same way.
  void Commit();

 private:
  void CheckWatched(const platform::FolderWatch* watch) const;

  Journal journal_;
  bool committed_ = false;
  std::string watched_;
  std::unique_ptr<platform::FolderWatch> watch_;
};

}  // namespace lintwick::commit
