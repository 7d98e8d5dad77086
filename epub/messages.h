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

#include "platform/format_message.h"

namespace lintwick::epub::messages {

// The zip reader.
inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kErrorReadingZip = "Error reading zip file";
inline constexpr const char* kInvalidCentralHeader = "Invalid Zip Central Header signature";
inline constexpr const char* kInvalidLocalHeader = "Invalid Zip Local Header signature";
inline constexpr const char* kNotOpenForReading = "File must be open for reading";
inline constexpr const char* kEntryNotFound = "The specified file was not found";
inline constexpr const char* kUnsupportedMethod = "Item not found";

inline std::string CannotOpenFile(const std::string& path, const std::string& system_text) {
  return platform::FormatMessage("Cannot open file \"%s\". %s", {path, system_text});
}

inline std::string EntryTooLarge(std::string_view name) {
  return platform::FormatMessage("The entry \"%s\" is larger than allowed", {name});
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
inline constexpr const char* kNoSuchEntry = "it has no entry \"%s\"";
inline constexpr const char* kEntryTooLarge = "its entry \"%s\" is too large for a document";
inline constexpr const char* kEncryptionUnreadable =
    "its \"META-INF/encryption.xml\" cannot be read: %s";

// The title and author shown for a book whose metadata lacks them.
inline constexpr const char* kNoTitle = "No title";
inline constexpr const char* kNoAuthor = "No author";

// Extracting a book.
inline constexpr const char* kEmptySourceFolder =
    "Please enter a source folder for the extracted files.";
inline constexpr const char* kManifestMissing =
    "Manifest element is missing in EPUB definition. Cannot continue.";
inline constexpr const char* kCannotCreateFolder =
    "Cannot create the output folder \"%s\" for the file \"%s\"";
// A manifest item that encryption.xml lists with an algorithm other than font obfuscation; %s is
// its href.
inline constexpr const char* kProtectedBook =
    "This book is protected by encryption (DRM) and cannot be converted: %s";
// A manifest item whose file Windows could not hold: %s is the item's entry in the book, then
// why, one of the texts below.
inline constexpr const char* kNotAWindowsName = "\"%s\" is not a valid file name on Windows: %s";
inline constexpr const char* kDeviceName = "\"%s\" names the device %s";
inline constexpr const char* kForbiddenCharacter = "\"%s\" holds the character \"%s\"";
inline constexpr const char* kControlCharacter = "\"%s\" holds a control character";
inline constexpr const char* kEndsInDot = "\"%s\" ends in a dot";
inline constexpr const char* kEndsInSpace = "\"%s\" ends in a space";
inline constexpr const char* kNameTooLong = "\"%s\" is longer than 255 characters";
// The cause of a missing item's error, for those who show more than the message.
inline constexpr const char* kMissingItemCause =
    "the manifest item \"%s\" (href \"%s\") names the entry \"%s\", which the book does not "
    "hold";

}  // namespace lintwick::epub::messages
