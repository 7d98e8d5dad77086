#include "commit/place_hold.h"

#include <algorithm>
#include <stdexcept>

#include "commit/changes.h"
#include "commit/debris.h"
#include "commit/folder_chain.h"
#include "commit/journal.h"
#include "commit/messages.h"
#include "commit/temporary_names.h"
#include "platform/paths.h"

namespace lintwick::commit {

PlaceHold::PlaceHold(std::string subject, std::string source_folder, std::string project)
    : subject_(std::move(subject)) {
  const std::string source = PlaceName(source_folder);
  // The lock, the journal and the staged folder go beside the source folder: the folders above
  // it are made present first, as the extraction would make them.
  const std::string parent = platform::FolderPart(source);
  FolderChain folders;
  if (!parent.empty()) made_folders_ = folders.MakePresent(parent);
  // A source folder whose parent cannot be made is reported by the extraction, which then
  // writes nothing there.
  if (parent.empty() || folders.IsPresent(parent)) places_.push_back(source);
  if (!project.empty()) places_.push_back(PlaceName(project));
  try {
    for (const std::string& place : places_) Lock(place, locks_);
    for (const std::string& place : places_) Recover(place);
  } catch (...) {
    locks_.clear();
    for (auto it = made_folders_.rbegin(); it != made_folders_.rend(); ++it) {
      platform::RemoveEmptyFolder(*it);
    }
    throw;
  }
}

PlaceHold::~PlaceHold() {
  locks_.clear();
  for (auto it = made_folders_.rbegin(); it != made_folders_.rend(); ++it) {
    platform::RemoveEmptyFolder(*it);
  }
}

void PlaceHold::Lock(const std::string& place,
                     std::vector<std::unique_ptr<platform::PlaceLock>>& locks) {
  std::unique_ptr<platform::PlaceLock> lock;
  try {
    lock = platform::PlaceLock::TryTake(LockName(place));
  } catch (const platform::OsError& error) {
    throw messages::CannotCreateFile(LockName(place), error);
  }
  if (!lock) throw std::runtime_error(messages::PlaceBusy(place));
  locks.push_back(std::move(lock));
}

namespace {

// Finishes or takes back the interrupted commit, as an earlier try decided or, on the first
// try, as the disk shows it: finished when every name was given. The decision is recorded
// before anything changes. Throws std::runtime_error with the message to show; the journal then
// stays, and the next run goes on the same way.
Decision Decide(const Journal& journal) {
  const bool recorded = RecordedDecision(journal).has_value();
  const Decision decision = DecisionFor(journal);
  try {
    // A name given but not yet durable could come undone after the finish was recorded.
    if (decision == Decision::kFinish) FlushChangedFolders(journal);
    if (!recorded) RecordDecision(journal, decision);
    if (decision == Decision::kFinish) {
      FinishCommit(journal);
      return decision;
    }
  } catch (const platform::OsError& error) {
    throw std::runtime_error(decision == Decision::kFinish
                                 ? messages::CannotComplete(journal.subject, error)
                                 : messages::CannotTakeBack(journal.subject, error));
  }
  if (const std::optional<platform::OsError> error = TakeBackCommit(journal)) {
    throw std::runtime_error(messages::CannotTakeBack(journal.subject, *error));
  }
  return decision;
}

}  // namespace

void PlaceHold::Recover(const std::string& place) {
  const std::string journal_path = JournalName(place);
  if (platform::PathExists(journal_path)) {
    const std::optional<Journal> journal = ReadJournal(journal_path);
    if (!journal) {
      // Cut short while it was written: its run had renamed nothing yet.
      platform::RemoveFile(journal_path);
    } else {
      // The interrupted run may have written other places as well: they are put in order
      // under their locks too.
      std::vector<std::unique_ptr<platform::PlaceLock>> other_locks;
      for (const std::string& other : journal->places) {
        if (std::find(places_.begin(), places_.end(), other) == places_.end()) {
          Lock(other, other_locks);
        }
      }
      if (Decide(*journal) == Decision::kFinish) {
        notice_ = messages::InterruptedCompleted(journal->subject);
      } else {
        notice_ = messages::InterruptedTakenBack(journal->subject);
      }
      for (const std::string& other : journal->places) RemoveDebris(other);
    }
  }
  if (RemoveDebris(place) > 0 && notice_.empty()) {
    notice_ = messages::DebrisRemoved(place);
  }
}

}  // namespace lintwick::commit
