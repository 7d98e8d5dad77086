// The prompter of the native window: the system's message boxes, the common file dialogs and the
// shell's folder browser, all modal to the window.
#pragma once

#include "app/win32/windows_api.h"

#include <string>

#include "app/prompter.h"

namespace lintwick::app {

// The flags of the system's message box for `box`: its icon and buttons.
UINT MessageBoxFlags(const MessageBox& box);
// A "description|pattern|..." filter in the dialogs' form: each part ended by a null character,
// and one more at the end.
std::wstring DialogFilter(const std::string& filter);
// The dialogs' default extension from a pattern such as "*.epub": "epub".
std::wstring DefaultExtension(const std::string& pattern);

class Win32Prompter : public Prompter {
 public:
  explicit Win32Prompter(HWND owner) : owner_(owner) {}

  BoxAnswer Show(const MessageBox& box) override;
  bool ChooseFile(FileChooser& chooser) override;
  bool ChooseFolder(const std::string& title, std::string& folder, bool allow_new_folder) override;

 private:
  HWND owner_;
};

}  // namespace lintwick::app
