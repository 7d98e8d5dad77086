#include "commit/changes.h"

#include "commit/temporary_names.h"
#include "platform/platform.h"

namespace lintwick::commit {

namespace {

bool Exists(const std::string& path) {
  return platform::KindOfName(path) != platform::NameKind::kNothing;
}

// One change put back; false when something could not be.
bool TakeBack(const Change& change, const std::string& token) {
  const std::string staged = TemporaryName(change.target, token);
  try {
    switch (change.kind) {
      case Change::Kind::kNewFolder:
        // Not yet renamed: the staged folder goes. Renamed: the folder is wholly this run's,
        // and goes back under its staged name first, so that a stop while removing it leaves
        // a temporary and not a half-emptied folder under the real name.
        if (!Exists(staged) && Exists(change.target)) {
          platform::MoveToNewName(change.target, staged);
        }
        RemoveStaged(staged);
        return !Exists(staged);
      case Change::Kind::kNewFile:
        if (Exists(staged)) {
          platform::RemoveFile(staged);
        } else {
          platform::RemoveFile(change.target);
        }
        return !Exists(staged);
      case Change::Kind::kReplacedFile: {
        const std::string aside = AsideName(change.target, token);
        if (Exists(aside)) {
          // Links of one file: renaming one over the other would leave both.
          if (platform::SameFile(aside, change.target)) {
            platform::RemoveFile(aside);
          } else {
            platform::MoveOverFile(aside, change.target);
          }
        }
        platform::RemoveFile(staged);
        return !Exists(staged) && !Exists(aside);
      }
    }
  } catch (const platform::OsError&) {
  }
  return false;
}

}  // namespace

void ApplyChange(const Change& change, const std::string& token) {
  const std::string staged = TemporaryName(change.target, token);
  if (change.kind == Change::Kind::kReplacedFile) {
    platform::KeepAside(change.target, AsideName(change.target, token));
    platform::MoveOverFile(staged, change.target);
  } else {
    platform::MoveToNewName(staged, change.target);
  }
}

bool AllApplied(const Journal& journal) {
  for (const Change& change : journal.changes) {
    if (Exists(TemporaryName(change.target, journal.token))) return false;
  }
  return true;
}

void FinishCommit(const Journal& journal) {
  RemoveJournal(journal);
  for (const Change& change : journal.changes) {
    if (change.kind == Change::Kind::kReplacedFile) {
      platform::RemoveFile(AsideName(change.target, journal.token));
    }
  }
}

bool TakeBackCommit(const Journal& journal) {
  bool whole = true;
  for (auto it = journal.changes.rbegin(); it != journal.changes.rend(); ++it) {
    whole = TakeBack(*it, journal.token) && whole;
  }
  if (whole) RemoveJournal(journal);
  return whole;
}

void RemoveStaged(const std::string& path) {
  platform::RemoveTree(path);
}

}  // namespace lintwick::commit
