// The messages of the EPUB zip reader, shown to the user as they are.
//
// Data cut short: "Error reading zip file" when the archive's own records promise bytes that
// are not there: a directory or an entry reaching beyond the room the file gives it, or a
// deflate stream that has not ended when its compressed bytes are used up. "Stream read error"
// when the file itself yields fewer bytes than its size promised: it is empty, or it shrank
// while it was held. So the first speaks of the archive's structure, the second of the file as a
// stream of bytes, and every cut inside an archive is caught by the first, before any read.
#pragma once

#include <string>

namespace lintwick::epub::messages {

inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kErrorReadingZip = "Error reading zip file";
inline constexpr const char* kInvalidCentralHeader = "Invalid Zip Central Header signature";
inline constexpr const char* kInvalidLocalHeader = "Invalid Zip Local Header signature";
inline constexpr const char* kNotOpenForReading = "File must be open for reading";
inline constexpr const char* kEntryNotFound = "The specified file was not found";
inline constexpr const char* kUnsupportedMethod = "Item not found";

inline std::string CannotOpenFile(const std::string& path, const std::string& system_text) {
  return "Cannot open file \"" + path + "\". " + system_text;
}

inline std::string EntryTooLarge(std::string_view name) {
  return "The entry \"" + std::string(name) + "\" is larger than allowed";
}

}  // namespace lintwick::epub::messages
