// Every message of opening and extracting a book and of its zip reader, shown to the user as
// they are.
//
// Data cut short: kErrorReadingZip when the archive's own records promise bytes that are not
// there: a directory or an entry reaching beyond the room the file gives it, or a deflate stream
// that has not ended when its compressed bytes are used up. kStreamReadError when the file
// itself yields fewer bytes than its size promised: it is empty, or it shrank while it was held. So
// the first speaks of the archive's structure, the second of the file as a stream of bytes, and
// every cut inside an archive is caught by the first, before any read.
#pragma once

#include <string>
#include <string_view>

#include "platform/concat.h"
#include "platform/platform.h"

namespace lintwick::epub::messages {

using platform::Concat;

// The zip reader.
inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kErrorReadingZip = "Error reading zip file";
inline constexpr const char* kInvalidCentralHeader = "Invalid Zip Central Header signature";
inline constexpr const char* kInvalidLocalHeader = "Invalid Zip Local Header signature";
inline constexpr const char* kNotOpenForReading = "File must be open for reading";
inline constexpr const char* kEntryNotFound = "The specified file was not found";
inline constexpr const char* kUnsupportedMethod = "Item not found";

// A book the system does not open, with the system's own words for why.
inline std::string CannotOpenFile(std::string_view path, const platform::OsError& error) {
  return Concat({"Cannot open file \"", path, "\". ", error.what()});
}

inline std::string EntryTooLarge(std::string_view entry) {
  return Concat({"The entry \"", entry, "\" is larger than allowed"});
}

// Opening a book.
inline constexpr const char* kInvalidEpubFile = "Invalid ePUB file or cannot access it";
inline constexpr const char* kInvalidEpubFormat = "Invalid ePUB format";
inline constexpr const char* kContainerCorruptedOrNotFound =
    "container.xml corrupted or not found in the ePUB file";
inline constexpr const char* kContainerCorrupted = "container.xml corrupted in the ePUB file";
inline constexpr const char* kPackageNotReferenced =
    "Package Document not correctly referenced in the ePUB file";
inline constexpr const char* kPackageCorruptedOrNotFound =
    "Package Document corrupted or not found in the ePUB file";
inline constexpr const char* kPackageCorrupted = "Package Document corrupted in the ePUB file";

// The causes of those errors, for those who show more than the message.
inline constexpr const char* kNotAZipArchive = "it is not a zip archive";
inline constexpr const char* kNoMimetypeEntry = "it has no \"mimetype\" entry";
inline constexpr const char* kMimetypeNotEpub =
    "its \"mimetype\" entry does not say \"application/epub+zip\"";
inline std::string NoSuchEntry(std::string_view entry) {
  return Concat({"it has no entry \"", entry, "\""});
}
inline std::string DocumentTooLarge(std::string_view entry) {
  return Concat({"its entry \"", entry, "\" is too large for a document"});
}
// `cause` is the reader's or the parser's message.
inline std::string EncryptionUnreadable(std::string_view cause) {
  return Concat({"its \"META-INF/encryption.xml\" cannot be read: ", cause});
}

// The title and author shown for a book whose metadata lacks them.
inline constexpr const char* kNoTitle = "No title";
inline constexpr const char* kNoAuthor = "No author";

// Extracting a book.
inline constexpr const char* kEmptySourceFolder =
    "Please enter a source folder for the extracted files.";
inline constexpr const char* kManifestMissing =
    "Manifest element is missing in EPUB definition. Cannot continue.";
// `file` is the item's path below the source folder.
inline std::string CannotCreateFolder(std::string_view folder, std::string_view file) {
  return Concat({"Cannot create the output folder \"", folder, "\" for the file \"", file, "\""});
}
// A manifest item that encryption.xml lists with an algorithm other than font obfuscation.
inline std::string ProtectedBook(std::string_view href) {
  return Concat({"This book is protected by encryption (DRM) and cannot be converted: ", href});
}
// A manifest item whose file Windows could not hold: its entry in the book, then why, one of the
// texts below about the part of its name at fault.
inline std::string NotAWindowsName(std::string_view entry, std::string_view why) {
  return Concat({"\"", entry, "\" is not a valid file name on Windows: ", why});
}
inline std::string NamesDevice(std::string_view part, std::string_view device) {
  return Concat({"\"", part, "\" names the device ", device});
}
inline std::string HoldsCharacter(std::string_view part, std::string_view character) {
  return Concat({"\"", part, "\" holds the character \"", character, "\""});
}
inline std::string HoldsControlCharacter(std::string_view part) {
  return Concat({"\"", part, "\" holds a control character"});
}
inline std::string EndsInDot(std::string_view part) {
  return Concat({"\"", part, "\" ends in a dot"});
}
inline std::string EndsInSpace(std::string_view part) {
  return Concat({"\"", part, "\" ends in a space"});
}
inline std::string NameTooLong(std::string_view part) {
  return Concat({"\"", part, "\" is longer than 255 characters"});
}
// Two manifest items whose files would be one on Windows, whose file names do not tell letter
// case apart: their entries in the book, in the manifest's order.
inline std::string OneFileOnWindows(std::string_view first, std::string_view second) {
  return Concat({"\"", first, "\" and \"", second,
                 "\" would be one file on Windows: their names differ only in letter case"});
}
// The cause of a missing item's error, for those who show more than the message.
inline std::string MissingItemCause(std::string_view id, std::string_view href,
                                    std::string_view entry) {
  return Concat({"the manifest item \"", id, "\" (href \"", href, "\") names the entry \"", entry,
                 "\", which the book does not hold"});
}

}  // namespace lintwick::epub::messages
