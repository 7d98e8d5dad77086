#include "commit/transaction.h"

#include <set>
#include <stdexcept>

#include "commit/changes.h"
#include "commit/messages.h"
#include "commit/temporary_names.h"
#include "platform/paths.h"

namespace lintwick::commit {

namespace {

bool IsAtOrBelow(const std::string& path, const std::string& folder) {
  return !folder.empty() && (path == folder || platform::IsBelow(path, folder));
}

}  // namespace

Transaction::Transaction(const PlaceHold& hold) {
  journal_.subject = hold.subject();
  journal_.token = NewRunToken();
  journal_.places = hold.places();
}

Transaction::~Transaction() {
  if (!committed_) RemoveAllStaged();
}

void Transaction::RemoveAllStaged() {
  for (const Change& change : journal_.changes) {
    RemoveStaged(WhereNow(TemporaryName(change.target, journal_.token)));
  }
}

std::string Transaction::StagedName(std::string_view target) const {
  return TemporaryName(target, journal_.token);
}

void Transaction::AddNewFolder(std::string target) {
  journal_.changes.push_back({Change::Kind::kNewFolder, std::move(target)});
}

void Transaction::AddFile(std::string target, bool replaces) {
  journal_.changes.push_back(
      {replaces ? Change::Kind::kReplacedFile : Change::Kind::kNewFile, std::move(target)});
}

void Transaction::CountStagedFile() {
  const std::lock_guard lock(staged_mutex_);
  ++staged_files_;
}

void Transaction::AddStagedFolders(const std::vector<std::string>& folders) {
  const std::lock_guard lock(staged_mutex_);
  for (const std::string& folder : folders) {
    const std::string name = platform::WithoutTrailingSeparator(folder);
    // The staged copy of a new source folder is watched from the moment it is made.
    if (!watch_ && !watched_.empty() && name == watched_at_) {
      watch_ = platform::FolderWatch::Open(name);
    }
  }
}

void Transaction::WatchFolder(const std::string& folder) {
  watched_ = PlaceName(folder);
  if (platform::FolderExists(watched_)) {
    watched_at_ = watched_;
    watch_ = platform::FolderWatch::Open(watched_);
  } else {
    watched_at_ = StagedName(watched_);
  }
}

void Transaction::CheckWatched() const {
  const std::lock_guard lock(staged_mutex_);
  if (watch_ && !watch_->IsAt(watched_at_)) {
    throw std::runtime_error(messages::SourceFolderMoved(watched_));
  }
}

std::string Transaction::WhereNow(const std::string& path) const {
  const std::lock_guard lock(staged_mutex_);
  if (!watch_ || watch_->IsAt(watched_at_)) return path;
  const std::optional<std::string> now = watch_->CurrentPath();
  if (!now) return path;
  if (IsAtOrBelow(path, watched_at_)) return *now + path.substr(watched_at_.size());
  // The folder that holds the source folder moved, and the source folder with it under its
  // own name: what was staged beside it, the project's file for one, moved too.
  const std::string parent = platform::FolderPart(watched_at_);
  const std::string parent_now = platform::FolderPart(*now);
  if (now->substr(parent_now.size()) == watched_at_.substr(parent.size()) &&
      path.starts_with(parent) && path.size() > parent.size()) {
    return parent_now + path.substr(parent.size());
  }
  return path;
}

void Transaction::WaitForWriteOut(WriteOutBatch& batch) {
  const std::optional<platform::WriteOutFailure> failure = platform::WaitForWriteOut(batch.files);
  if (failure) {
    CheckWatched();
    const std::string& file = batch.files[failure->index];
    if (platform::IsNotFound(failure->error) && IsAtOrBelow(file, watched_at_)) {
      throw std::runtime_error(messages::SourceFolderMoved(watched_));
    }
    const std::string& target = batch.targets[failure->index];
    throw messages::CannotCreateFile(target.empty() ? file : target, failure->error);
  }
  batch.found += batch.files.size();
  batch.files.clear();
  batch.targets.clear();
}

void Transaction::Add(WriteOutBatch& batch, std::string file, std::string target) {
  batch.files.push_back(std::move(file));
  batch.targets.push_back(std::move(target));
  if (batch.files.size() == WriteOutBatch::kSize) WaitForWriteOut(batch);
}

void Transaction::AddFilesBelow(const std::string& folder, WriteOutBatch& batch) {
  flushed_folders_.insert(platform::WithTrailingSeparator(folder));
  for (const platform::FolderEntry& entry : platform::FolderEntries(folder)) {
    const std::string path = platform::WithTrailingSeparator(folder) + entry.name;
    if (entry.kind == platform::NameKind::kFolder) {
      AddFilesBelow(path, batch);
    } else {
      Add(batch, path, {});
    }
  }
}

void Transaction::MakeStagedDataDurable() {
  // The files of a staged folder are found on the disk rather than listed as they are written,
  // which would cost the memory of every name of a big book; their count tells whether any
  // went missing meanwhile. They are waited for in batches, which bounds the names held at once.
  WriteOutBatch batch;
  for (const Change& change : journal_.changes) {
    const std::string staged = StagedName(change.target);
    if (change.kind == Change::Kind::kNewFolder) {
      if (platform::FolderExists(staged)) AddFilesBelow(staged, batch);
    } else {
      Add(batch, staged, change.target);
    }
  }
  WaitForWriteOut(batch);
  if (batch.found < staged_files_) {
    CheckWatched();
    throw std::runtime_error(messages::SourceFolderMoved(watched_));
  }
}

void Transaction::WriteDurableJournal() {
  const std::string first_journal = JournalName(journal_.places.front());
  try {
    WriteJournal(journal_);
  } catch (const platform::OsError& error) {
    throw messages::CannotCreateFile(first_journal, error);
  }
  try {
    // Written after every staged file's data has gone out, the journal's flush carries theirs.
    for (const std::string& place : journal_.places) platform::FlushFile(JournalName(place));
    std::set<std::string> folders = FoldersOfChanges(journal_);
    for (const std::string& place : journal_.places) folders.insert(FolderOf(JournalName(place)));
    folders.insert(flushed_folders_.begin(), flushed_folders_.end());
    for (const std::string& folder : folders) platform::FlushFolder(folder);
  } catch (const platform::OsError& error) {
    RemoveJournal(journal_);
    throw messages::CannotCreateFile(first_journal, error);
  }
}

void Transaction::GiveNames() {
  const auto each_change = [&](void (*step)(const Change&, const std::string&)) {
    for (const Change& change : journal_.changes) {
      try {
        step(change, journal_.token);
      } catch (const platform::OsError& error) {
        throw messages::CannotCreateFile(change.target, error);
      }
    }
  };
  each_change(KeepAside);
  // A replaced file's second name must outlast a power cut before its first one goes.
  for (const std::string& folder : FoldersOfChanges(journal_, true)) {
    try {
      platform::FlushFolder(folder);
    } catch (const platform::OsError& error) {
      throw messages::CannotCreateFile(folder, error);
    }
  }
  each_change(GiveName);
  {
    // A new source folder now has its name.
    const std::lock_guard lock(staged_mutex_);
    watched_at_ = watched_;
  }
  CheckWatched();
  platform::ThrowIfInterrupted();
  try {
    FlushChangedFolders(journal_);
  } catch (const platform::OsError& error) {
    throw messages::CannotCreateFile(*FoldersOfChanges(journal_).begin(), error);
  }
}

void Transaction::TakeBack() {
  // Recorded first, so that a take-back cut short is never read as a commit that gave every
  // name. When it cannot be recorded nothing is changed: the next run finds the commit as it
  // was left and decides the same way.
  try {
    RecordDecision(journal_, Decision::kTakeBack);
  } catch (const platform::OsError&) {
    return;
  }
  // What could not be put back stays in the journal for the next run.
  TakeBackCommit(journal_);
}

void Transaction::Commit() {
  platform::ThrowIfInterrupted();
  if (journal_.changes.empty()) {
    committed_ = true;
    return;
  }
  try {
    CheckWatched();
    MakeStagedDataDurable();
    WriteDurableJournal();
  } catch (...) {
    // Nothing has its name yet: what was staged goes, as it would with an uncommitted run.
    RemoveAllStaged();
    committed_ = true;
    throw;
  }
  try {
    GiveNames();
  } catch (...) {
    TakeBack();
    committed_ = true;
    throw;
  }
  committed_ = true;
  FinishCommit(journal_);
}

}  // namespace lintwick::commit
