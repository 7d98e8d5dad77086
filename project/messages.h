// Every message of writing a project, in one place.
#pragma once

namespace lintwick::project::messages {

// A conversion as a whole.
inline constexpr const char* kEmptyTitle = "Please enter a title for your ebook.";
inline constexpr const char* kConversionComplete =
    "Conversion is complete: you can open the resulting project in Weftpress and compile it to "
    "an application.";

// A path that Weftpress, under Wine, has no drive for.
inline constexpr const char* kHostCannotReach =
    "Weftpress cannot reach \"%s\": no drive of its Wine prefix leads there. Choose a place on "
    "one of the prefix's drives, or add a drive for it with winecfg.";

inline constexpr const char* kSpineMissing =
    "Spine element is missing in EPUB definition. Cannot continue.";
inline constexpr const char* kSpineEmpty =
    "Empty spine element in EPUB definition. Cannot continue.";
inline constexpr const char* kHomepageNotFound = "Cannot find the homepage of the EPUB file.";

// The builder's own boxes and errors.
inline constexpr const char* kUnpackingFailed =
    "Error while unpacking project file (Error: \"%s\")";
inline constexpr const char* kInvalidProjectFile =
    "Error: this project file is invalid (error: 0A)";
inline constexpr const char* kSettingsUnreadable =
    "Error: the settings of this project file are invalid: its settings.xml cannot be read: %s";
inline constexpr const char* kSettingsTooLarge =
    "Error: the settings of this project file are invalid: its settings.xml is larger than "
    "%s MiB";
inline constexpr const char* kFieldsWithoutSection =
    "Error: the fields of this project file are invalid: its fields.xml has no section of fields";
inline constexpr const char* kFieldsUnreadable =
    "Error: the fields of this project file are invalid: its fields.xml cannot be read: %s";
inline constexpr const char* kFieldsLackItem =
    "Error: the fields of this project file are invalid: its fields.xml lacks the item \"%s\"";
inline constexpr const char* kTemplateNotFound = "The template file \"%s\" was not found.";
inline constexpr const char* kDescriptionFormat = "%s - Ebook";

}  // namespace lintwick::project::messages
