// Every text that the window and its services show, in one place; the captions, labels and
// tooltips of the window's controls are in their table, window_controls.cpp.
#pragma once

#include <string>
#include <string_view>

#include "platform/concat.h"

namespace lintwick::app::messages {

using platform::Concat;

inline constexpr const char* kWindowCaption = "Lintwick with Weftpress";
inline constexpr const char* kSelectInfo =
    "Select the ebook in EPUB format that you want to convert:";
inline constexpr const char* kConvertInfo =
    "Choose where you want to place source files, project file and press Convert to continue:";

inline constexpr const char* kConfirmationCaption = "User Confirmation";
inline constexpr const char* kUpdateOtherFields = "Update other fields automatically?";
inline constexpr const char* kChooseSourceFolder =
    "Please select the folder where files should be extracted to:";

// The Weftpress check at start and the launch of Weftpress.
inline constexpr const char* kMissingWeftpressCaption = "Missing Weftpress";
inline std::string MissingWeftpress(std::string_view web_site) {
  return Concat(
      {"Weftpress was not found on your computer and is required for the full "
       "functionality of this program.\r\nPlease install it: go to ",
       web_site, " and select \"Download\".\r\nDo you want to visit the Download page now?"});
}
inline std::string WeftpressNotFound(std::string_view web_site) {
  return Concat({"Weftpress was not found on your computer; please install it: go to ", web_site});
}

// The About box; `version` is major.minor.
inline std::string About(std::string_view version, std::string_view rights_line,
                         std::string_view author_line, std::string_view web_site) {
  return Concat({"Lintwick version ", version, "\r\n", rights_line, "\r\n", author_line,
                 "\r\n\r\nThis program is a free add-on for Weftpress.\r\n\r\n", web_site});
}

}  // namespace lintwick::app::messages
