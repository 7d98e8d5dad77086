// Every message of the project archive codec and entry store, shown to the user as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "archive/archive_limits.h"
#include "platform/format_message.h"

namespace lintwick::archive::messages {

inline constexpr const char* kIndexOutOfRange = "Index out of range.";
inline constexpr const char* kStreamWriteError = "Stream write error";
inline constexpr const char* kNameTooLong = "The entry name is longer than a zip archive allows";
inline constexpr const char* kEntryTooLarge = "The entry is larger than a zip archive allows";

// `name` is UTF-8 text.
inline std::string CrcError(std::string_view name) {
  return platform::FormatMessage("CRC Error in \"%s\"", {name});
}

inline std::string MiB(std::uint64_t bytes) {
  return std::to_string(bytes / limits::kMiB) + " MiB";
}

// `name` is UTF-8 text.
inline std::string EntryBeyondLimit(std::string_view name) {
  return platform::FormatMessage(
      "The entry \"%s\" unpacks to more than %s, more than a project archive may hold",
      {name, MiB(limits::kMaxEntrySize)});
}
inline std::string ArchiveBeyondLimit() {
  return platform::FormatMessage(
      "The archive is larger than %s, more than a project archive may be",
      {MiB(limits::kMaxArchiveSize)});
}
inline std::string TooManyEntries() {
  return platform::FormatMessage(
      "The archive holds more than %s entries, more than a zip archive can count",
      {std::to_string(limits::kMaxEntryCount)});
}
// `file_name` is UTF-8 text.
inline std::string FileBeyondLimit(std::string_view file_name) {
  return platform::FormatMessage(
      "The file \"%s\" is larger than %s, more than a project archive may be",
      {file_name, MiB(limits::kMaxArchiveSize)});
}
inline std::string StoreBeyondLimit() {
  return platform::FormatMessage(
      "The entries of the archive unpack to more than %s, more than a project archive may hold",
      {MiB(limits::kMaxStoreSize)});
}

}  // namespace lintwick::archive::messages
