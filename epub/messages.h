// Every message of opening and extracting a book; the zip reader's own are beside it.
#pragma once

#include "epub/archive_messages.h"

namespace lintwick::epub::messages {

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

// Extracting a book.
inline constexpr const char* kEmptySourceFolder =
    "Please enter a source folder for the extracted files.";
inline constexpr const char* kManifestMissing =
    "Manifest element is missing in EPUB definition. Cannot continue.";
inline constexpr const char* kCannotCreateFolder =
    "Cannot create the output folder \"%s\" for the file \"%s\"";
inline constexpr const char* kCannotCreateFile = "Cannot create file \"%s\". %s";
// The cause of a missing item's error, for those who show more than the message.
inline constexpr const char* kMissingItemCause =
    "the manifest item \"%s\" (href \"%s\") names the entry \"%s\", which the book does not "
    "hold";

}  // namespace lintwick::epub::messages
