// The behaviour of the main window: its two workflow states and every event handler. It needs no
// display: it talks to the window through WindowView, to the user through Prompter and to the
// Weftpress through WeftpressSystem, so tests can drive it with scripted stand-ins.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/file_chooser.h"
#include "app/prompter.h"
#include "app/weftpress.h"
#include "app/window_controls.h"
#include "app/window_view.h"
#include "epub/book.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "project/template_failure.h"

namespace lintwick::app {

// What a conversion needs besides the window's fields.
struct ConversionServices {
  const platform::Clock& clock;
  platform::GuidSource& guids;
  // The bytes of the built-in template.
  std::string_view builtin_template;
  // Where Weftpress's preferences live.
  std::string app_data_folder;
};

class FlintwickHandlers {
 public:
  // `path_style` is the style of the paths that dialogs and drops hand over; tests of the
  // Windows rules set it on every system.
  FlintwickHandlers(WindowView& view, Prompter& prompter, WeftpressSystem& weftpress,
                    ConversionServices services,
                    platform::PathStyle path_style = platform::kNativePathStyle);

  // The entry points of the window's events. Each runs as the application's error handler
  // would: an error it raises is shown in the error box and the window stays usable, so no
  // error reaches the front end's event loop.

  // The window is being created: the Weftpress check, then SelectState.
  void FormCreate();
  // A button clicked or a menu entry chosen.
  void Run(Command command);
  // Files dropped on the window: the first one opened without the dialog.
  void JvDragDrop1Drop(const std::vector<std::string>& names);
  // The program's arguments, once the window shows: a book named there is opened as if it had
  // been dropped, which is what a file manager's "Open with" asks for. A relative name is taken
  // from the current folder.
  void OpenBookFromCommandLine(const std::vector<std::string>& arguments);

  // True while "2) Convert" runs: the window must not close then, or the conversion would be cut
  // off half-way.
  bool Busy() const { return converting_; }

  const FileChooser& oepub() const { return oepub_; }
  const FileChooser& swfp() const { return swfp_; }
  const FileChooser& spack() const { return spack_; }
  const FileChooser& owfp() const { return owfp_; }
  const epub::Book& book() const { return book_; }

 private:
  // Runs `handler`; an error it raises is shown in the error box.
  template <typename Handler>
  void Guarded(Handler&& handler) {
    try {
      handler();
    } catch (const std::exception& error) {
      ShowErrorBox(error.what());
    }
  }

  void EnterSelectState();
  void EnterConvertState();

  // The handlers, named after their control and event; Run calls them.
  // "1) Open epub...": the open dialog, then the book.
  void Button1Click();
  // The first of the dropped names opened.
  void OpenDroppedFile(const std::vector<std::string>& names);
  // "2) Convert": extraction and project; reports its own failures.
  void Button2Click();
  // "3) Open Project": Weftpress started on the project file.
  void Button3Click();
  void bselwfpClick();
  void bselexeClick();
  void bselfoldClick();
  void bseltemplateClick();
  void Help1Click();
  void About1Click();

  // The chosen book (the current file name of oepub) opened; ConvertState on success.
  void OpenChosenEpub();
  // The conversion of the opened book with the window's fields.
  void Convert();
  void ShowErrorBox(const std::string& message);
  // The builder's own boxes: the error box as it is, or the normal cursor back and then the
  // "Fatal Error" box.
  void ShowTemplateFailure(const project::TemplateFailure& failure);
  // The field's text as the chooser's name when it names an existing file, then the chooser.
  bool ChooseFileFor(Field field, FileChooser& chooser);
  // The file dialog; the chosen name in this system's separators.
  bool ChooseFile(FileChooser& chooser);

  WindowView& view_;
  Prompter& prompter_;
  WeftpressSystem& weftpress_;
  ConversionServices services_;
  platform::PathStyle path_style_;
  // The opened EPUB, its package document and its path, for the whole life of the window.
  epub::Book book_;
  FileChooser oepub_ = MakeOepub();
  FileChooser swfp_ = MakeSwfp();
  FileChooser spack_ = MakeSpack();
  FileChooser owfp_ = MakeOwfp();
  bool converting_ = false;
};

}  // namespace lintwick::app
