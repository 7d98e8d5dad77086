/*
 * Turns a commit's journal into bytes and back, and keeps a copy of it at each of the commit's
 * places. WriteJournal stores what JournalBytes builds; ReadJournal hands a file's bytes to
 * ParseJournal, which refuses them unless the end mark is reached. RecordDecision later appends
 * one field past that mark, so the list itself is never rewritten and the same parser finds the
 * decision. RecordedDecision searches the copies, because an append may have reached some places
 * and not others.
 */
#include "commit/journal.h"

#include "commit/temporary_names.h"
#include "platform/platform.h"

namespace lintwick::commit {

namespace {

constexpr std::string_view kHeader = "lintwick journal 1\n";
constexpr std::string_view kEndMark = "end";
// Fields that may follow the end mark. A decision cut short while it was appended ends without
// its NUL, and reads as none: nothing had been changed on its strength.
constexpr std::string_view kFinishMark = "finish";
constexpr std::string_view kTakeBackMark = "take back";
// A journal is a list of a book's files; anything larger is no journal of ours.
constexpr std::uintmax_t kMaxJournalSize = 256u << 20;

// The NUL is the only separator, so a field must not hold one itself; file paths cannot.
void AddField(std::string& bytes, std::string_view field) {
  bytes.append(field);
  bytes.push_back('\0');
}

class FieldReader {
 public:
  explicit FieldReader(const std::string& bytes, std::size_t start)
      : bytes_(bytes), position_(start) {}
  std::optional<std::string> Next() {
    const std::size_t end = bytes_.find('\0', position_);
    // An unterminated tail is not a field. The position stays put, so later calls answer nullopt
    // as well.
    if (end == std::string::npos) return std::nullopt;
    std::string field = bytes_.substr(position_, end - position_);
    position_ = end + 1;
    return field;
  }

 private:
  // Held by reference: the bytes must outlive the reader.
  const std::string& bytes_;
  std::size_t position_;
};

// Takes what Next returned as it is, so a missing field and a malformed one fail alike. Nine
// digits at most keep the value below 1,000,000,000, which cannot overflow even a 32-bit size_t.
std::optional<std::size_t> Number(const std::optional<std::string>& field) {
  if (!field || field->empty() || field->size() > 9) return std::nullopt;
  std::size_t value = 0;
  for (const char c : *field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return value;
}

// Checked before the cast in ParseJournal, so that no Change carries a kind outside the enum.
bool IsKind(char c) {
  return c == static_cast<char>(Change::Kind::kNewFolder) ||
         c == static_cast<char>(Change::Kind::kNewFile) ||
         c == static_cast<char>(Change::Kind::kReplacedFile);
}

}  // namespace

std::string JournalBytes(const Journal& journal) {
  std::string bytes(kHeader);
  AddField(bytes, journal.subject);
  AddField(bytes, journal.token);
  AddField(bytes, std::to_string(journal.places.size()));
  for (const std::string& place : journal.places) AddField(bytes, place);
  AddField(bytes, std::to_string(journal.changes.size()));
  std::string_view previous;
  for (const Change& change : journal.changes) {
    std::size_t shared = 0;
    // After "/b/ch1.xhtml", the new file "/b/ch2.xhtml" shares 5 characters and is written as
    // "N5", NUL, "2.xhtml", NUL.
    while (shared < previous.size() && shared < change.target.size() &&
           previous[shared] == change.target[shared]) {
      ++shared;
    }
    // No NUL follows the kind: it is the first character of the field that holds the count, which
    // is why the parser reads the number from substr(1).
    bytes.push_back(static_cast<char>(change.kind));
    AddField(bytes, std::to_string(shared));
    AddField(bytes, std::string_view(change.target).substr(shared));
    previous = change.target;
  }
  AddField(bytes, kEndMark);
  return bytes;
}

std::optional<Journal> ParseJournal(const std::string& bytes) {
  if (!bytes.starts_with(kHeader)) return std::nullopt;
  FieldReader fields(bytes, kHeader.size());
  Journal journal;
  std::optional<std::string> subject = fields.Next();
  std::optional<std::string> token = fields.Next();
  const std::optional<std::size_t> places = Number(fields.Next());
  if (!subject || !token || !places) return std::nullopt;
  journal.subject = *std::move(subject);
  journal.token = *std::move(token);
  for (std::size_t i = 0; i < *places; ++i) {
    std::optional<std::string> place = fields.Next();
    if (!place) return std::nullopt;
    journal.places.push_back(*std::move(place));
  }
  const std::optional<std::size_t> changes = Number(fields.Next());
  if (!changes) return std::nullopt;
  std::string previous;
  for (std::size_t i = 0; i < *changes; ++i) {
    std::optional<std::string> kind_and_shared = fields.Next();
    if (!kind_and_shared || kind_and_shared->empty() || !IsKind(kind_and_shared->front())) {
      return std::nullopt;
    }
    const auto kind = static_cast<Change::Kind>(kind_and_shared->front());
    const std::optional<std::size_t> shared = Number(kind_and_shared->substr(1));
    std::optional<std::string> rest = fields.Next();
    // A count beyond the previous target must be refused here, since substr would quietly clamp it
    // and give a wrong path. For the first change, previous is empty and only 0 passes.
    if (!shared || !rest || *shared > previous.size()) return std::nullopt;
    previous = previous.substr(0, *shared) + *rest;
    journal.changes.push_back({kind, previous});
  }
  const std::optional<std::string> end = fields.Next();
  if (!end || *end != kEndMark) return std::nullopt;
  // The first known mark wins and unknown fields are skipped. Each pass uses up a field, so the
  // loop ends at the last NUL at the latest.
  while (!journal.decision) {
    const std::optional<std::string> mark = fields.Next();
    if (!mark) break;
    if (*mark == kFinishMark) journal.decision = Decision::kFinish;
    if (*mark == kTakeBackMark) journal.decision = Decision::kTakeBack;
  }
  return journal;
}

void WriteJournal(const Journal& journal) {
  const std::string bytes = JournalBytes(journal);
  std::size_t written = 0;
  try {
    for (const std::string& place : journal.places) {
      auto file = platform::StagingFile::Create(JournalName(place));
      // Counted between Create and Write, so that a half-written copy is removed too, while a
      // place whose Create threw is left alone. If the second of three places fails in Write,
      // written is 2 and both copies go.
      ++written;
      file->Write(bytes.data(), bytes.size());
      file->Finish();
    }
  } catch (...) {
    for (std::size_t i = 0; i < written; ++i) platform::RemoveFile(JournalName(journal.places[i]));
    throw;
  }
}

std::optional<Journal> ReadJournal(const std::string& path) {
  const std::optional<std::string> bytes = platform::ReadSmallFile(path, kMaxJournalSize);
  if (!bytes) return std::nullopt;
  return ParseJournal(*bytes);
}

void RecordDecision(const Journal& journal, Decision decision) {
  std::string mark;
  AddField(mark, decision == Decision::kFinish ? kFinishMark : kTakeBackMark);
  for (const std::string& place : journal.places) {
    const std::string path = JournalName(place);
    // Copies already removed are passed over. The others are marked one after another, so a stop
    // in between leaves only the earlier ones marked.
    if (platform::PathExists(path)) platform::AppendDurably(path, mark);
  }
}

std::optional<Decision> RecordedDecision(const Journal& journal) {
  if (journal.decision) return journal.decision;
  for (const std::string& place : journal.places) {
    const std::optional<Journal> copy = ReadJournal(JournalName(place));
    // The token must match, because the file at a place may by now belong to another commit.
    if (copy && copy->token == journal.token && copy->decision) return copy->decision;
  }
  return std::nullopt;
}

void RemoveJournal(const Journal& journal) {
  for (const std::string& place : journal.places) platform::RemoveFile(JournalName(place));
}

}  // namespace lintwick::commit
