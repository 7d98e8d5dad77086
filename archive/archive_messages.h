// Every message of the project archive codec and entry store, shown to the user as they are.
#pragma once

#include <string>
#include <string_view>

#include "archive/archive_limits.h"

namespace lintwick::archive_messages {

inline constexpr const char* kIndexOutOfRange = "Index out of range.";
inline constexpr const char* kStreamWriteError = "Stream write error";
// A zip header stores the name's length in 16 bits, which ends at 65535 bytes.
inline constexpr const char* kNameTooLong = "The entry name is longer than a zip archive allows";
inline constexpr const char* kEntryTooLarge = "The entry is larger than a zip archive allows";

// `name` is UTF-8 text.
inline std::string CrcError(std::string_view name) {
  return "CRC Error in \"" + std::string(name) + "\"";
}

// Whole mebibytes only, as the division drops any remainder: 67108864 bytes gives "64 MiB", and a
// limit below 1 MiB would read "0 MiB".
inline std::string MiB(std::uint64_t bytes) {
  return std::to_string(bytes / archive_limits::kMiB) + " MiB";
}

// `name` is UTF-8 text.
inline std::string EntryBeyondLimit(std::string_view name) {
  return "The entry \"" + std::string(name) + "\" unpacks to more than " +
         MiB(archive_limits::kMaxEntrySize) + ", more than a project archive may hold";
}
inline std::string ArchiveBeyondLimit() {
  return "The archive is larger than " + MiB(archive_limits::kMaxArchiveSize) +
         ", more than a project archive may be";
}
// The count is printed in decimal, so 0xFFFF appears as 65535.
inline std::string TooManyEntries() {
  return "The archive holds more than " + std::to_string(archive_limits::kMaxEntryCount) +
         " entries, more than a zip archive can count";
}
// `file_name` is UTF-8 text.
inline std::string FileBeyondLimit(std::string_view file_name) {
  return "The file \"" + std::string(file_name) + "\" is larger than " +
         MiB(archive_limits::kMaxArchiveSize) + ", more than a project archive may be";
}
// Concerns the sum over an archive's entries, where EntryBeyondLimit concerns one. TQFichMag::Load
// throws it only above the limit: two entries of 64 MiB reach exactly 128 MiB and pass, and a
// third of one byte is refused.
inline std::string StoreBeyondLimit() {
  return "The entries of the archive unpack to more than " + MiB(archive_limits::kMaxStoreSize) +
         ", more than a project archive may hold";
}

}  // namespace lintwick::archive_messages
