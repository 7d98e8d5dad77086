// The messages of writing a run's files all or nothing, shown to the user as they are.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/format_message.h"
#include "platform/platform.h"

namespace lintwick::commit::messages {

inline constexpr const char* kCannotCreateFile = "Cannot create file \"%s\". %s";
// Every file of a run that cannot be made, checked, written or given its name is reported so,
// with the system's own words for why.
inline std::runtime_error CannotCreateFile(const std::string& path,
                                           const platform::OsError& error) {
  return std::runtime_error(platform::FormatMessage(kCannotCreateFile, {path, error.what()}));
}
inline constexpr const char* kPlaceBusy =
    "Another conversion is writing to \"%s\". Try again when it has finished";
inline constexpr const char* kSourceFolderMoved =
    "The source folder \"%s\" was moved or deleted during the conversion";
// What the next run did with what an interrupted one left; %s is the interrupted run's book.
inline constexpr const char* kInterruptedTakenBack =
    "An interrupted conversion of \"%s\" was taken back";
inline constexpr const char* kInterruptedCompleted =
    "An interrupted conversion of \"%s\" was completed";
inline constexpr const char* kCannotTakeBack =
    "An interrupted conversion of \"%s\" could not be taken back: some of its files are in use. "
    "Close the programs that use them and try again";
// Temporaries without a journal: an interrupted run had not begun to rename; %s is the place.
inline constexpr const char* kDebrisRemoved =
    "The temporary files of an interrupted conversion were removed from \"%s\"";

}  // namespace lintwick::commit::messages
