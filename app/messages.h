// Every text that the window and its services show, in one place; the captions, labels and
// tooltips of the window's controls are in their table, window_controls.cpp.
#pragma once

namespace lintwick::app::messages {

inline constexpr const char* kWindowCaption = "Lintwick with Weftpress";
inline constexpr const char* kSelectInfo =
    "Select the ebook in EPUB format that you want to convert:";
inline constexpr const char* kConvertInfo =
    "Choose where you want to place source files, project file and press Convert to continue:";

inline constexpr const char* kConfirmationCaption = "User Confirmation";
inline constexpr const char* kUpdateOtherFields = "Update other fields automatically?";
inline constexpr const char* kChooseSourceFolder =
    "Please select the folder where files should be extracted to:";

inline constexpr const char* kFatalErrorCaption = "Fatal Error";

// The host check at start and the launch of Weftpress; "%s" is the web site.
inline constexpr const char* kMissingHostCaption = "Missing Weftpress";
inline constexpr const char* kMissingHost =
    "Weftpress was not found on your computer and is required for the full functionality of this "
    "program.\r\n"
    "Please install it: go to %s and select \"Download\".\r\n"
    "Do you want to visit the Download page now?";
inline constexpr const char* kHostNotFound =
    "Weftpress was not found on your computer; please install it: go to %s";

// The About box; "%s" are the version (major.minor), the rights line, the author line and the
// web site.
inline constexpr const char* kAbout =
    "Lintwick version %s\r\n%s\r\n%s\r\n\r\nThis program is a free add-on for "
    "Weftpress.\r\n\r\n%s";

}  // namespace lintwick::app::messages
