// The files of one run, staged under temporary names and given their real names together by a
// commit that can be taken back. Before the first rename the staged data and a journal that
// lists the changes are made durable with one wait for the disk; a replaced file is kept aside
// until every new name is durable; a failure during the commit puts every name back as it was.
#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commit/journal.h"
#include "commit/place_hold.h"
#include "platform/platform.h"

namespace lintwick::commit {

class Transaction {
 public:
  explicit Transaction(const PlaceHold& hold);
  // Not committed: everything staged is removed, wherever the source folder has gone, and no
  // real name has changed.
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

  // Each file that the run writes, wherever it is staged, and each folder it makes for them, so
  // that the commit makes each durable and knows when one went missing. Any thread may call
  // these.
  void CountStagedFile();
  void AddStagedFolders(const std::vector<std::string>& folders);

  // The source folder, which must still be where it was, the same folder, when the commit
  // begins and when it has ended: an existing one from now on, a new one from when its staged
  // copy is made. Throws platform::OsError when an existing folder cannot be opened.
  void WatchFolder(const std::string& folder);
  // Throws std::runtime_error with the message to show when the source folder has been moved,
  // deleted or replaced.
  void CheckWatched() const;

  // Makes the staged data durable and gives every change its name. Throws std::runtime_error
  // with the message to show, after putting back every name as it was; platform::Interrupted
  // when the user interrupted the run before its end, the same way.
  void Commit();

 private:
  void RemoveAllStaged();
  // Staged files whose write-out is waited for together; a failure names the file's target,
  // or the file itself where the target is empty.
  struct WriteOutBatch {
    static constexpr std::size_t kSize = 4096;
    std::vector<std::string> files;
    std::vector<std::string> targets;
    std::size_t found = 0;  // waited for so far
  };
  void Add(WriteOutBatch& batch, std::string file, std::string target);
  void AddFilesBelow(const std::string& folder, WriteOutBatch& batch);
  void WaitForWriteOut(WriteOutBatch& batch);
  void MakeStagedDataDurable();
  void WriteDurableJournal();
  void GiveNames();
  void TakeBack();
  // `path`, staged below the watched folder, where it is now that the folder may have moved.
  std::string WhereNow(const std::string& path) const;

  Journal journal_;
  bool committed_ = false;
  // The source folder, and the path at which the watch expects it: the folder itself, or the
  // staged copy of a new one.
  std::string watched_;
  std::string watched_at_;
  std::unique_ptr<platform::FolderWatch> watch_;
  mutable std::mutex staged_mutex_;
  std::size_t staged_files_ = 0;
  // The folders of staged files, whose names the commit makes durable.
  std::set<std::string> flushed_folders_;
};

}  // namespace lintwick::commit
