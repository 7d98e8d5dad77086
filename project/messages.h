// Every message of writing a project, in one place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/concat.h"

namespace lintwick::project::messages {

using platform::Concat;

// A conversion as a whole.
inline constexpr const char* kEmptyTitle = "Please enter a title for your ebook.";
inline constexpr const char* kConversionComplete =
    "Conversion is complete: you can open the resulting project in Weftpress and compile it to "
    "an application.";

// A path that Weftpress, under Wine, has no drive for.
inline std::string WeftpressCannotReach(std::string_view path) {
  return Concat({"Weftpress cannot reach \"", path,
                 "\": no drive of its Wine prefix leads there. Choose a place on one of the "
                 "prefix's drives, or add a drive for it with winecfg."});
}

inline constexpr const char* kSpineMissing =
    "Spine element is missing in EPUB definition. Cannot continue.";
inline constexpr const char* kSpineEmpty =
    "Empty spine element in EPUB definition. Cannot continue.";
inline constexpr const char* kHomepageNotFound = "Cannot find the homepage of the EPUB file.";

// The builder's own boxes and errors. A `cause` is the message of the reader that failed.
// The kind of a template that loads but is no project: the caption of the window's box, the
// word before the message on the command line.
inline constexpr const char* kFatalError = "Fatal Error";
inline std::string UnpackingFailed(std::string_view cause) {
  return Concat({"Error while unpacking project file (Error: \"", cause, "\")"});
}
inline constexpr const char* kInvalidProjectFile =
    "Error: this project file is invalid (error: 0A)";
inline std::string SettingsUnreadable(std::string_view cause) {
  return Concat(
      {"Error: the settings of this project file are invalid: its settings.xml cannot be read: ",
       cause});
}
inline std::string SettingsTooLarge(std::size_t limit_in_mib) {
  return Concat(
      {"Error: the settings of this project file are invalid: its settings.xml is "
       "larger than ",
       std::to_string(limit_in_mib), " MiB"});
}
inline constexpr const char* kFieldsWithoutSection =
    "Error: the fields of this project file are invalid: its fields.xml has no section of fields";
inline std::string FieldsUnreadable(std::string_view cause) {
  return Concat(
      {"Error: the fields of this project file are invalid: its fields.xml cannot be read: ",
       cause});
}
inline std::string FieldsLackItem(std::string_view item) {
  return Concat(
      {"Error: the fields of this project file are invalid: its fields.xml lacks the item \"", item,
       "\""});
}
inline std::string TemplateNotFound(std::string_view path) {
  return Concat({"The template file \"", path, "\" was not found."});
}
// The project's description, written into its fields.
inline std::string Description(std::string_view title) {
  return Concat({title, " - Ebook"});
}

// What a check of a project finds wrong, each said of an entry of the archive or of a path the
// project records.
inline constexpr const char* kTheArchive = "the archive";
inline constexpr const char* kArchiveWithoutEntries = "holds no entries: it is not a project";
inline std::string EntryDamaged(std::string_view cause) {
  return Concat({"damaged: ", cause});
}
inline constexpr const char* kEntryMissing = "missing from the archive";
// Of the archive or of one of its entries.
inline std::string Unreadable(std::string_view cause) {
  return Concat({"cannot be read: ", cause});
}
inline constexpr const char* kNoMainSettings = "has no mainsettings element";
inline constexpr const char* kNoFieldSection = "has no section of fields";
inline constexpr const char* kNoRootElement = "has no root element";
inline constexpr const char* kPathEmpty = "empty";
inline std::string PathMissing(std::string_view path) {
  return Concat({"\"", path, "\" does not exist"});
}
inline std::string PathUnreachable(std::string_view path) {
  return Concat({"\"", path, "\" cannot be reached: Weftpress has no drive that leads there"});
}
inline std::string PathNotAFolder(std::string_view path) {
  return Concat({"\"", path, "\" is a file, not a folder"});
}
inline std::string PathNotAFile(std::string_view path) {
  return Concat({"\"", path, "\" is a folder, not a file"});
}
inline std::string ProjectElsewhere(std::string_view recorded, std::string_view here) {
  return Concat({"\"", recorded, "\" is not this project, which Weftpress finds at \"", here,
                 "\": it was moved or renamed"});
}
inline std::string ProjectUnreachable(std::string_view recorded) {
  return Concat(
      {"\"", recorded, "\" is not this project, which is where Weftpress has no drive that leads"});
}
inline std::string PageMissing(std::string_view page) {
  return Concat({"the page \"", page, "\" is not in the source folder"});
}

}  // namespace lintwick::project::messages
