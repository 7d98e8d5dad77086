#include "commit/changes.h"

#include <filesystem>

#include "commit/temporary_names.h"
#include "platform/file_system_path.h"
#include "platform/platform.h"

namespace lintwick::commit {

namespace {

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(
      std::filesystem::symlink_status(platform::PathFromUtf8(path), error));
}

// Whether two names are links of one file: renaming one over the other would leave both.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(platform::PathFromUtf8(a), platform::PathFromUtf8(b), error);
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
          if (SameFile(aside, change.target)) {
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
  std::error_code error;
  const std::filesystem::path staged = platform::PathFromUtf8(path);
  if (std::filesystem::is_directory(std::filesystem::symlink_status(staged, error))) {
    std::filesystem::remove_all(staged, error);
  } else {
    platform::RemoveFile(path);
  }
}

}  // namespace lintwick::commit
