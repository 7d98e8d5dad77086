// Every message of the project archive codec and entry store, shown to the user as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "archive/archive_limits.h"
#include "platform/concat.h"

namespace lintwick::archive::messages {

using platform::Concat;

// Builds the texts that the codec and the store put into their exceptions. Fixed texts are
// constants; those that name an entry, a file or a limit are put together on each call, with the
// figures taken from the limits themselves, so a changed limit changes its message too. Names go
// in as given, so a caller holding an ANSI name converts it first, as GetUncompressed does.
inline constexpr const char* kIndexOutOfRange = "Index out of range.";
inline constexpr const char* kStreamWriteError = "Stream write error";
inline constexpr const char* kNameTooLong = "The entry name is longer than a zip archive allows";
inline constexpr const char* kEntryTooLarge = "The entry is larger than a zip archive allows";

// `name` is UTF-8 text.
inline std::string CrcError(std::string_view name) {
  return Concat({"CRC Error in \"", name, "\""});
}

// Integer division rounds down, so a limit of one and a half times kMiB would read as "1 MiB".
inline std::string MiB(std::uint64_t bytes) {
  return std::to_string(bytes / limits::kMiB) + " MiB";
}

// `name` is UTF-8 text.
inline std::string EntryBeyondLimit(std::string_view name) {
  return Concat({"The entry \"", name, "\" unpacks to more than ", MiB(limits::kMaxEntrySize),
                 ", more than a project archive may hold"});
}
inline std::string ArchiveBeyondLimit() {
  return Concat({"The archive is larger than ", MiB(limits::kMaxArchiveSize),
                 ", more than a project archive may be"});
}
inline std::string TooManyEntries() {
  return Concat({"The archive holds more than ", std::to_string(limits::kMaxEntryCount),
                 " entries, more than a zip archive can count"});
}
// `file_name` is UTF-8 text.
inline std::string FileBeyondLimit(std::string_view file_name) {
  return Concat({"The file \"", file_name, "\" is larger than ", MiB(limits::kMaxArchiveSize),
                 ", more than a project archive may be"});
}
// Concerns the sum over the entries, where EntryBeyondLimit concerns a single one.
inline std::string StoreBeyondLimit() {
  return Concat({"The entries of the archive unpack to more than ", MiB(limits::kMaxStoreSize),
                 ", more than a project archive may hold"});
}

}  // namespace lintwick::archive::messages
