// Everything that waits for the user's answer: message boxes, file dialogs, the folder chooser.
// The program shows real dialogs; tests answer from a script.
#pragma once

#include <string>

#include "app/file_chooser.h"
#include "app/message_box.h"

namespace lintwick::app {

class Prompter {
 public:
  virtual ~Prompter() = default;

  // Shows the box modally and returns the button pressed.
  virtual BoxAnswer Show(const MessageBox& box) = 0;
  // Shows the dialog with `chooser.file_name` preselected. True when the user chose a file,
  // whose name is then in `chooser.file_name`; false leaves the chooser unchanged.
  virtual bool ChooseFile(FileChooser& chooser) = 0;
  // Shows the folder chooser starting at `folder` (possibly empty). True when a folder with a
  // file-system path was chosen, which is then in `folder`; false leaves `folder` unchanged.
  virtual bool ChooseFolder(const std::string& title, std::string& folder,
                            bool allow_new_folder) = 0;
};

}  // namespace lintwick::app
