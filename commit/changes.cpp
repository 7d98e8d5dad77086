#include "commit/changes.h"

#include "commit/temporary_names.h"
#include "platform/paths.h"

namespace lintwick::commit {

namespace {

bool Exists(const std::string& path) {
  return platform::KindOfName(path) != platform::NameKind::kNothing;
}

void Remove(const std::string& path) {
  if (const int error = platform::RemoveTree(path); error != 0) throw platform::OsError(error);
}

// One change put back. Throws platform::OsError when something could not be.
void TakeBack(const Change& change, const std::string& token) {
  const std::string staged = TemporaryName(change.target, token);
  switch (change.kind) {
    case Change::Kind::kNewFolder:
      // Not yet renamed: the staged folder goes. Renamed: the folder is wholly this run's,
      // and goes back under its staged name first, so that a stop while removing it leaves
      // a temporary and not a half-emptied folder under the real name.
      if (!Exists(staged) && Exists(change.target)) {
        platform::MoveToNewName(change.target, staged);
      }
      Remove(staged);
      break;
    case Change::Kind::kNewFile:
      // The decision to take back is recorded before this runs, so a staged file found missing
      // on a later try was given its name, or had been removed by an earlier try.
      Remove(Exists(staged) ? staged : change.target);
      break;
    case Change::Kind::kReplacedFile: {
      const std::string aside = AsideName(change.target, token);
      if (Exists(aside)) {
        // Links of one file: renaming one over the other would leave both.
        if (platform::SameFile(aside, change.target)) {
          Remove(aside);
        } else {
          platform::MoveOverFile(aside, change.target);
        }
      }
      Remove(staged);
      break;
    }
  }
}

}  // namespace

void KeepAside(const Change& change, const std::string& token) {
  if (change.kind != Change::Kind::kReplacedFile) return;
  platform::KeepAside(change.target, AsideName(change.target, token));
}

void GiveName(const Change& change, const std::string& token) {
  const std::string staged = TemporaryName(change.target, token);
  if (change.kind == Change::Kind::kReplacedFile) {
    platform::MoveOverFile(staged, change.target);
  } else {
    platform::MoveToNewName(staged, change.target);
  }
}

std::string FolderOf(const std::string& path) {
  const std::string folder = platform::FolderPart(path);
  return folder.empty() ? "." : folder;
}

std::set<std::string> FoldersOfChanges(const Journal& journal, bool replaced_only) {
  std::set<std::string> folders;
  for (const Change& change : journal.changes) {
    if (replaced_only && change.kind != Change::Kind::kReplacedFile) continue;
    folders.insert(FolderOf(change.target));
  }
  return folders;
}

void FlushChangedFolders(const Journal& journal) {
  for (const std::string& folder : FoldersOfChanges(journal)) platform::FlushFolder(folder);
}

bool AllApplied(const Journal& journal) {
  for (const Change& change : journal.changes) {
    if (Exists(TemporaryName(change.target, journal.token))) return false;
  }
  return true;
}

Decision DecisionFor(const Journal& journal) {
  return RecordedDecision(journal).value_or(AllApplied(journal) ? Decision::kFinish
                                                                : Decision::kTakeBack);
}

void FinishCommit(const Journal& journal) {
  RemoveJournal(journal);
  for (const Change& change : journal.changes) {
    if (change.kind == Change::Kind::kReplacedFile) {
      platform::RemoveFile(AsideName(change.target, journal.token));
    }
  }
}

std::optional<platform::OsError> TakeBackCommit(const Journal& journal) {
  std::optional<platform::OsError> first_error;
  for (auto it = journal.changes.rbegin(); it != journal.changes.rend(); ++it) {
    try {
      TakeBack(*it, journal.token);
    } catch (const platform::OsError& error) {
      if (!first_error) first_error = error;
    }
  }
  if (first_error) return first_error;
  try {
    // The names put back must outlast a power cut before the journal that leads to them goes.
    FlushChangedFolders(journal);
  } catch (const platform::OsError& error) {
    return error;
  }
  RemoveJournal(journal);
  return std::nullopt;
}

void RemoveStaged(const std::string& path) {
  platform::RemoveTree(path);
}

}  // namespace lintwick::commit
