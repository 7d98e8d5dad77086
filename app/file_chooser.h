// The window's four file dialogs, described without a display. Each remembers its file name for
// the rest of the run.
#pragma once

#include <string>

namespace lintwick::app {

struct FileChooser {
  enum class Kind { kOpen, kSave };

  // The dialog's object name: oepub, swfp, spack, owfp.
  std::string name;
  Kind kind = Kind::kOpen;
  std::string title;
  // Pairs of description and pattern, each part ended by "|":
  // "Ebook Files (*.epub)|*.epub|All Files (*.*)|*.*". The first pair is selected on opening.
  std::string filter;
  // A pattern such as "*.epub".
  std::string default_extension;
  // The name shown preselected; after a choice, the chosen name.
  std::string file_name;
};

// Open, for "1) Open epub...".
FileChooser MakeOepub();
// Save, for the project's "Browse...".
FileChooser MakeSwfp();
// Save, for the program's "Browse...".
FileChooser MakeSpack();
// Open, for the template's "Browse...".
FileChooser MakeOwfp();

}  // namespace lintwick::app
