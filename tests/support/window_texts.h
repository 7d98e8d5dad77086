// The window's texts as its user reads them, written out once for the tests of the handlers and
// of both windows: the caption, the instruction texts, every control's caption, label, tooltip
// and placeholder, the window menu's entries. Literals, never taken from the code under test.
#pragma once

#include <string>

namespace lintwick::test::window_texts {

inline constexpr const char* kCaption = "Lintwick with Weftpress";
inline constexpr const char* kSelectInfo =
    "Select the ebook in EPUB format that you want to convert:";
inline constexpr const char* kConvertInfo =
    "Choose where you want to place source files, project file and press Convert to continue:";

struct ButtonText {
  const char* name;
  // "&" marks the access key.
  const char* caption;
  // "" for none.
  const char* tooltip;
};

// In tab order.
inline constexpr ButtonText kButtons[] = {
    {"Button1", "1) Open epub...", ""},
    {"Button2", "2) Convert", ""},
    {"Button3", "3) Open Project", ""},
    {"bselwfp", "Browse...", "Select where you want to place your WFPX file."},
    {"bselexe", "Browse...", "Select where you want to place your publication file."},
    {"bselfold", "Browse...", "Select where you want to place extracted files."},
    {"bseltemplate", "Browse...", "Select an existing template"},
    {"bhelp", "&Help", ""},
};

struct FieldText {
  const char* name;
  const char* label;
  // Shown while the field is empty and unfocused; "" for none.
  const char* placeholder;
};

inline constexpr const char* kTemplatePlaceholder = "No template used";

// In tab order.
inline constexpr FieldText kFields[] = {
    {"ttitle", "Ebook Title:", ""},
    {"tauthor", "Ebook Author:", ""},
    {"fich", "Output Project File (.WFPX):", ""},
    {"texe", "Output .EXE file:", ""},
    {"tsource", "Path to the source folder:", ""},
    {"templateedit", "Template WFPX file (optional)", kTemplatePlaceholder},
};

// The window menu `msys`, in its order; "&" marks the access key.
inline constexpr const char* kHelpEntry = "&Help";
inline constexpr const char* kHelpShortcut = "F1";
inline constexpr const char* kAboutEntry = "About...";

// A caption as a screen reader says it: without the "&" that marks the access key.
inline std::string Spoken(std::string caption) {
  std::erase(caption, '&');
  return caption;
}

}  // namespace lintwick::test::window_texts
