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

// Extracting a book.
inline constexpr const char* kEmptySourceFolder =
    "Please enter a source folder for the extracted files.";
inline constexpr const char* kManifestMissing =
    "Manifest element is missing in EPUB definition. Cannot continue.";
inline constexpr const char* kCannotCreateFolder =
    "Cannot create the output folder \"%s\" for the file \"%s\"";
inline constexpr const char* kCannotCreateFile = "Cannot create file \"%s\". %s";

}  // namespace lintwick::epub::messages
