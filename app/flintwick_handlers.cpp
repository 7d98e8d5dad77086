/*
 * Drives the main window from opening a book to converting it and starting Weftpress on the
 * project. In the select state the fields and the later steps are disabled; opening a book
 * successfully enters the convert state, which enables the fields and the conversion. The fields
 * carry the data between steps: opening fills them, browsing changes them, and converting and
 * launching read them back. Errors in commands and drops end in an error box through Guarded,
 * while Button2Click catches its own so that it can restore the window.
 */
#include "app/flintwick_handlers.h"

#include <stdexcept>
#include <utility>

#include "app/messages.h"
#include "app/settings.h"
#include "epub/open_epub.h"
#include "epub/proposed_paths.h"
#include "lintwick_version.h"
#include "platform/file_system_path.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "project/convert_book.h"
#include "project/messages.h"

namespace lintwick::app {

namespace {

// Both states switch their controls through these two lists, so a field or browse button left out
// would keep its old enabled state.
constexpr Field kFields[] = {Field::ttitle, Field::tauthor, Field::fich,
                             Field::texe,   Field::tsource, Field::templateedit};
constexpr Button kBrowseButtons[] = {Button::bselwfp, Button::bselexe, Button::bselfold,
                                     Button::bseltemplate};

// Sets a flag for the life of a scope, whichever way the scope is left.
class BusyWhileInScope {
 public:
  // The former value is put back rather than plain false, so the end of an inner scope does not
  // clear an outer one's flag.
  explicit BusyWhileInScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~BusyWhileInScope() { flag_ = was_; }
  BusyWhileInScope(const BusyWhileInScope&) = delete;
  BusyWhileInScope& operator=(const BusyWhileInScope&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

FlintwickHandlers::FlintwickHandlers(WindowView& view, Prompter& prompter,
                                     WeftpressSystem& weftpress, ConversionServices services,
                                     platform::PathStyle path_style)
    : view_(view),
      prompter_(prompter),
      weftpress_(weftpress),
      services_(std::move(services)),
      path_style_(path_style) {}

void FlintwickHandlers::FormCreate() {
  // The check has a guard of its own, so that an error in it still lets the window reach its
  // select state.
  Guarded([this] { CheckWeftpressAtStartup(weftpress_, prompter_); });
  EnterSelectState();
}

void FlintwickHandlers::Run(Command command) {
  // The handlers below may simply throw: the rest of the handler is skipped and the message is
  // shown from here.
  Guarded([this, command] {
    switch (command) {
      case Command::Button1Click:
        return Button1Click();
      case Command::Button2Click:
        return Button2Click();
      case Command::Button3Click:
        return Button3Click();
      case Command::bselwfpClick:
        return bselwfpClick();
      case Command::bselexeClick:
        return bselexeClick();
      case Command::bselfoldClick:
        return bselfoldClick();
      case Command::bseltemplateClick:
        return bseltemplateClick();
      case Command::Help1Click:
        return Help1Click();
      case Command::About1Click:
        return About1Click();
    }
  });
}

void FlintwickHandlers::JvDragDrop1Drop(const std::vector<std::string>& names) {
  Guarded([&] { OpenDroppedFile(names); });
}

void FlintwickHandlers::EnterSelectState() {
  view_.SetInfoText(messages::kSelectInfo);
  view_.SetButtonEnabled(Button::Button1, true);
  for (const Field field : kFields) view_.SetFieldEnabled(field, false);
  for (const Button button : kBrowseButtons) view_.SetButtonEnabled(button, false);
  view_.SetButtonEnabled(Button::Button2, false);
  view_.SetButtonEnabled(Button::Button3, false);
  view_.SetProgressVisible(false);
  view_.FocusButton(Button::Button1);
}

void FlintwickHandlers::EnterConvertState() {
  view_.SetInfoText(messages::kConvertInfo);
  // Stays enabled so that another book can be opened in place of this one.
  view_.SetButtonEnabled(Button::Button1, true);
  for (const Field field : kFields) view_.SetFieldEnabled(field, true);
  for (const Button button : kBrowseButtons) view_.SetButtonEnabled(button, true);
  view_.SetButtonEnabled(Button::Button2, true);
  // Focused only after it is enabled, since a disabled control cannot normally take the focus.
  view_.FocusButton(Button::Button2);
  // Launching waits for a conversion of the newly opened book, even if an earlier book was already
  // converted.
  view_.SetButtonEnabled(Button::Button3, false);
}

void FlintwickHandlers::Button1Click() {
  // Cancelling leaves the opened book, the fields and the window's state as they were.
  if (!ChooseFile(oepub_)) return;
  OpenChosenEpub();
}

void FlintwickHandlers::OpenDroppedFile(const std::vector<std::string>& names) {
  if (names.empty()) return;
  // The dropped name stays the dialog's name: the next "1) Open epub..." preselects it.
  oepub_.file_name = platform::WithNativeSeparators(names.front(), path_style_);
  OpenChosenEpub();
}

void FlintwickHandlers::OpenBookFromCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.front().empty()) return;
  // The full path is worked out inside the guard, so that an error there is shown in the box as
  // well.
  Guarded([&] { OpenDroppedFile({platform::FullPath(arguments.front())}); });
}

void FlintwickHandlers::OpenChosenEpub() {
  epub::OpenEpubResult result;
  try {
    result = epub::OpenEpub(book_, oepub_.file_name);
  } catch (...) {
    // The step to take again, focused before the error box so that the window gives it back.
    view_.FocusButton(Button::Button1);
    throw;
  }
  // Reached only when the book opened, so a failure changes no field. A missing title or author
  // leaves that field's text alone, while the three paths are replaced each time.
  if (result.title) view_.SetFieldText(Field::ttitle, *result.title);
  if (result.author) view_.SetFieldText(Field::tauthor, *result.author);
  view_.SetFieldText(Field::fich, result.project_path);
  view_.SetFieldText(Field::texe, result.program_path);
  view_.SetFieldText(Field::tsource, result.source_folder);
  EnterConvertState();
}

void FlintwickHandlers::Button2Click() {
  // Until the handler returns, its boxes included: the window it works with must stay.
  const BusyWhileInScope busy(converting_);
  // Disabled before Convert, which processes window events as it runs, so that a second click on
  // it cannot start a nested conversion.
  view_.SetButtonEnabled(Button::Button2, false);
  view_.SetHourglassCursor(true);
  try {
    Convert();
    view_.SetButtonEnabled(Button::Button3, true);
    // The next step, focused before the completion box so that the window gives it back.
    view_.FocusButton(Button::Button3);
    view_.SetHourglassCursor(false);
    prompter_.Show(PlainBox(project::messages::kConversionComplete));
  } catch (const project::TemplateFailure& failure) {
    // Handled apart from other errors because the failure's kind decides both the box and the
    // cursor.
    ShowTemplateFailure(failure);
  } catch (const std::exception& error) {
    // The arrow is back before the box, as for the builder's own boxes.
    view_.SetHourglassCursor(false);
    ShowErrorBox(error.what());
  }
  // Reached after success and after a reported failure alike. The hourglass may still be on here,
  // because one branch of ShowTemplateFailure leaves it.
  view_.SetHourglassCursor(false);
  view_.SetProgressVisible(false);
  view_.SetButtonEnabled(Button::Button2, true);
}

void FlintwickHandlers::Convert() {
  // All fields are read before the work starts: show_progress processes events, so their text
  // could change while the conversion runs.
  project::ProjectInputs inputs;
  inputs.title = view_.FieldText(Field::ttitle);
  inputs.author = view_.FieldText(Field::tauthor);
  inputs.program_path = view_.FieldText(Field::texe);
  inputs.project_path = view_.FieldText(Field::fich);
  inputs.source_folder = view_.FieldText(Field::tsource);
  inputs.template_path = view_.FieldText(Field::templateedit);
  // The path of Weftpress is passed as a call, so it is looked up when the builder asks for it and
  // not before.
  project::BuilderServices builder_services{
      services_.clock, services_.guids, services_.builtin_template, services_.app_data_folder,
      [this](std::string_view path) { return weftpress_.WeftpressPath(path); }};
  const auto show_progress = [this] {
    view_.SetProgressVisible(true);
    view_.ProcessPendingEvents();
  };
  // What was done with an interrupted conversion's files is told before the conversion goes on.
  const auto show_notice = [this](const std::string& text) { prompter_.Show(PlainBox(text)); };
  project::ConvertBook(book_, inputs, builder_services,
                       {view_.Progress(), show_progress, show_notice});
}

void FlintwickHandlers::Button3Click() {
  // Uses the project field as it reads at the click. An error from the launch is left to the guard
  // in Run.
  OpenProject(weftpress_, view_.FieldText(Field::fich));
}

bool FlintwickHandlers::ChooseFileFor(Field field, FileChooser& chooser) {
  const std::string current = view_.FieldText(field);
  // A field that is empty or names no existing file is not used; the chooser then keeps its
  // previous name, which is the last choice or the initial pattern such as "*.wfpx".
  if (!current.empty() && platform::FileExists(current)) chooser.file_name = current;
  if (!ChooseFile(chooser)) return false;
  view_.SetFieldText(field, chooser.file_name);
  return true;
}

bool FlintwickHandlers::ChooseFile(FileChooser& chooser) {
  if (!prompter_.ChooseFile(chooser)) return false;
  // Converted here for every file dialog, so that the fields and the book's path get the same
  // separators as a dropped file.
  chooser.file_name = platform::WithNativeSeparators(chooser.file_name, path_style_);
  return true;
}

void FlintwickHandlers::bselwfpClick() {
  if (!ChooseFileFor(Field::fich, swfp_)) return;
  const MessageBox question =
      QuestionBox(messages::kConfirmationCaption, messages::kUpdateOtherFields);
  if (prompter_.Show(question) != BoxAnswer::kYes) return;
  // This is the path that ChooseFileFor has just stored. The other two fields are derived from it
  // only on Yes; any other answer keeps the new project path and leaves them alone.
  const std::string project = view_.FieldText(Field::fich);
  view_.SetFieldText(Field::texe, epub::ProgramPathFor(project));
  view_.SetFieldText(Field::tsource, epub::SourceFolderFor(project, path_style_));
}

void FlintwickHandlers::bselexeClick() {
  ChooseFileFor(Field::texe, spack_);
}

void FlintwickHandlers::bseltemplateClick() {
  ChooseFileFor(Field::templateedit, owfp_);
}

void FlintwickHandlers::bselfoldClick() {
  std::string folder = view_.FieldText(Field::tsource);
  // A folder that does not exist is replaced by an empty name, so the chooser gets no starting
  // folder.
  if (!platform::FolderExists(folder)) folder.clear();
  if (prompter_.ChooseFolder(messages::kChooseSourceFolder, folder, true)) {
    view_.SetFieldText(Field::tsource, platform::WithNativeSeparators(folder, path_style_));
  }
}

void FlintwickHandlers::Help1Click() {
  weftpress_.OpenWebPage(settings::kHelpPage);
}

void FlintwickHandlers::About1Click() {
  prompter_.Show(PlainBox(messages::About(kVersionMajorMinor, settings::kRightsLine,
                                          settings::kAuthorLine, settings::kWebSite)));
}

void FlintwickHandlers::ShowErrorBox(const std::string& message) {
  prompter_.Show(ErrorBox(message));
}

void FlintwickHandlers::ShowTemplateFailure(const project::TemplateFailure& failure) {
  if (failure.kind() == project::FailureKind::kError) {
    // The cursor is left as the conversion had it.
    ShowErrorBox(failure.what());
    return;
  }
  view_.SetHourglassCursor(false);
  prompter_.Show(FatalErrorBox(failure.what()));
}

}  // namespace lintwick::app
