// Every message of the project archive codec and entry store, shown to the user as they are.
#pragma once

#include <string>
#include <string_view>

namespace lintwick::archive_messages {

inline constexpr const char* kIndexOutOfRange = "Index out of range.";
inline constexpr const char* kStreamWriteError = "Stream write error";
inline constexpr const char* kNameTooLong = "The entry name is longer than a zip archive allows";
inline constexpr const char* kEntryTooLarge = "The entry is larger than a zip archive allows";

// `name` is UTF-8 text.
inline std::string CrcError(std::string_view name) {
  return "CRC Error in \"" + std::string(name) + "\"";
}

}  // namespace lintwick::archive_messages
