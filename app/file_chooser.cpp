/*
 * Builds the starting state of the four file dialogs, two that open and two that save; each call
 * returns a fresh object whose file name changes as the user makes choices.
 */
#include "app/file_chooser.h"

namespace lintwick::app {

namespace {

constexpr const char* kProjectFilter =
    "Weftpress Project Files (*.wfpx)|*.wfpx|All Files (*.*)|*.*";

}  // namespace

FileChooser MakeOepub() {
  // Values follow the struct's declared order; the last is the file name, which is only a pattern
  // until a file is chosen.
  return {"oepub",
          FileChooser::Kind::kOpen,
          "Open EPUB Ebook File",
          "Ebook Files (*.epub)|*.epub|All Files (*.*)|*.*",
          "*.epub",
          "*.epub"};
}

FileChooser MakeSwfp() {
  return {"swfp",  FileChooser::Kind::kSave, "Save Weftpress Project", kProjectFilter, "*.wfpx",
          "*.wfpx"};
}

FileChooser MakeSpack() {
  return {"spack",
          FileChooser::Kind::kSave,
          "Select Executable Output",
          "Executable Files (*.exe)|*.exe|All Files (*.*)|*.*",
          "*.exe",
          "*.exe"};
}

FileChooser MakeOwfp() {
  return {"owfp",  FileChooser::Kind::kOpen, "Load a project file", kProjectFilter, "*.wfpx",
          "*.wfpx"};
}

}  // namespace lintwick::app
