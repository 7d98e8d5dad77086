#include "commit/transaction.h"

#include <set>
#include <stdexcept>

#include "commit/changes.h"
#include "commit/messages.h"
#include "commit/temporary_names.h"
#include "platform/paths.h"

namespace lintwick::commit {

namespace {

// The folders whose file systems hold the places: each is made durable once.
std::set<std::string> PlaceFolders(const Journal& journal) {
  std::set<std::string> folders;
  for (const std::string& place : journal.places) {
    const std::string folder = platform::FolderPart(place);
    folders.insert(folder.empty() ? "." : folder);
  }
  return folders;
}

}  // namespace

Transaction::Transaction(const PlaceHold& hold) {
  journal_.subject = hold.subject();
  journal_.token = NewRunToken();
  journal_.places = hold.places();
}

Transaction::~Transaction() {
  if (committed_) return;
  for (const Change& change : journal_.changes) {
    RemoveStaged(TemporaryName(change.target, journal_.token));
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

void Transaction::WatchFolder(const std::string& folder) {
  watched_ = PlaceName(folder);
  if (platform::FolderExists(watched_)) watch_ = platform::FolderWatch::Open(watched_);
}

void Transaction::CheckWatched(const platform::FolderWatch* watch) const {
  if (watch != nullptr && !watch->IsAt(watched_)) {
    throw std::runtime_error(messages::SourceFolderMoved(watched_));
  }
}

void Transaction::Commit() {
  platform::ThrowIfInterrupted();
  if (journal_.changes.empty()) {
    committed_ = true;
    return;
  }
  CheckWatched(watch_.get());
  try {
    WriteJournal(journal_);
  } catch (const platform::OsError& error) {
    throw messages::CannotCreateFile(JournalName(journal_.places.front()), error);
  }
  try {
    for (const std::string& folder : PlaceFolders(journal_)) platform::SyncFileSystem(folder);
  } catch (const platform::OsError& error) {
    RemoveJournal(journal_);
    throw messages::CannotCreateFile(JournalName(journal_.places.front()), error);
  }
  try {
    for (const Change& change : journal_.changes) {
      try {
        ApplyChange(change, journal_.token);
      } catch (const platform::OsError& error) {
        throw messages::CannotCreateFile(change.target, error);
      }
    }
    CheckWatched(watch_.get());
    platform::ThrowIfInterrupted();
  } catch (...) {
    // What could not be put back stays in the journal for the next run.
    TakeBackCommit(journal_);
    committed_ = true;
    throw;
  }
  committed_ = true;
  FinishCommit(journal_);
}

}  // namespace lintwick::commit
