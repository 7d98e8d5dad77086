// The messages of writing a run's files all or nothing, shown to the user as they are.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/concat.h"
#include "platform/platform.h"

namespace lintwick::commit::messages {

using platform::Concat;

// Every file of a run that cannot be made, checked, written or given its name is reported so,
// with the system's own words for why.
inline std::runtime_error CannotCreateFile(std::string_view path, const platform::OsError& error) {
  return std::runtime_error(Concat({"Cannot create file \"", path, "\". ", error.what()}));
}
inline std::string PlaceBusy(std::string_view place) {
  return Concat(
      {"Another conversion is writing to \"", place, "\". Try again when it has finished"});
}
inline std::string SourceFolderMoved(std::string_view source_folder) {
  return Concat(
      {"The source folder \"", source_folder, "\" was moved or deleted during the conversion"});
}
// What the next run did with what an interrupted one left; `book` is the interrupted run's.
inline std::string InterruptedTakenBack(std::string_view book) {
  return Concat({"An interrupted conversion of \"", book, "\" was taken back"});
}
inline std::string InterruptedCompleted(std::string_view book) {
  return Concat({"An interrupted conversion of \"", book, "\" was completed"});
}
// What the next run would do with it, told by a run that writes nothing.
inline std::string InterruptedWouldBeTakenBack(std::string_view book) {
  return Concat({"An interrupted conversion of \"", book, "\" would be taken back first"});
}
inline std::string InterruptedWouldBeCompleted(std::string_view book) {
  return Concat({"An interrupted conversion of \"", book, "\" would be completed first"});
}
// Why the files of an interrupted conversion could not be put in order, in the system's words:
// in use, access denied, a read-only file system. The next run tries again from where this one
// stopped.
inline std::string CannotTakeBack(std::string_view book, const platform::OsError& error) {
  return Concat({"An interrupted conversion of \"", book,
                 "\" could not be taken back; the next conversion will try again. ", error.what()});
}
inline std::string CannotComplete(std::string_view book, const platform::OsError& error) {
  return Concat({"An interrupted conversion of \"", book,
                 "\" could not be completed; the next conversion will try again. ", error.what()});
}
// Temporaries without a journal: an interrupted run had not begun to rename.
inline std::string DebrisRemoved(std::string_view place) {
  return Concat(
      {"The temporary files of an interrupted conversion were removed from \"", place, "\""});
}
inline std::string DebrisWouldBeRemoved(std::string_view place) {
  return Concat({"The temporary files of an interrupted conversion would be removed from \"", place,
                 "\" first"});
}

}  // namespace lintwick::commit::messages
