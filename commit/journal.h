// What a commit is about to do, written beside each of its places before the first rename, so
// that a run that was stopped in the middle can be finished or taken back by the next one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lintwick::commit {

// One name that a commit gives: what was staged under TemporaryName(target, token) takes the
// target's name. A replaced file is kept under AsideName(target, token) until the commit ends.
struct Change {
  enum class Kind : char { kNewFolder = 'D', kNewFile = 'N', kReplacedFile = 'R' };
  Kind kind;
  std::string target;
};

// What a recovery decided for a commit that was cut short, recorded in the journal before it
// changes anything, so that a recovery cut short in turn is carried on the same way.
enum class Decision : char { kFinish, kTakeBack };

struct Journal {
  // What the run converted (the book's path), for the notice of a recovery.
  std::string subject;
  std::string token;
  // Where the journal is kept: JournalName of each.
  std::vector<std::string> places;
  // In the order of the commit.
  std::vector<Change> changes;
  // Recorded after the journal's end mark; none while the commit runs.
  std::optional<Decision> decision = std::nullopt;
};

// The journal's bytes: a header line, then NUL-ended fields; each target shares its leading part
// with the one before (a book's files share their folders), and an end mark tells a journal
// that was written whole.
std::string JournalBytes(const Journal& journal);
// nullopt for bytes that are not a whole journal: one cut short by the end of its writer, which
// had then not renamed anything yet.
std::optional<Journal> ParseJournal(const std::string& bytes);

// Writes the journal at each of its places, whole; the caller makes it durable. Throws
// platform::OsError, having removed what it wrote.
void WriteJournal(const Journal& journal);
// Reads the journal at `path`: nullopt when there is none, or when it is not whole.
std::optional<Journal> ReadJournal(const std::string& path);
// Appends `decision` to the journal at each of its places where it still is, durably. Throws
// platform::OsError.
void RecordDecision(const Journal& journal, Decision decision);
// The decision that any copy of the journal holds; nullopt when none does.
std::optional<Decision> RecordedDecision(const Journal& journal);
// Removes the journal at each of its places.
void RemoveJournal(const Journal& journal);

}  // namespace lintwick::commit
