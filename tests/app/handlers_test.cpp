// The window's workflow without a display: FlintwickHandlers driven by event scripts through a
// recording view, a scripted prompter and a fake Weftpress. Each script ends in a workflow state
// and a list of the boxes the user saw.
#include "app/flintwick_handlers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "app/starting_folder.h"
#include "commit/place_hold.h"
#include "project/builtin_template.h"
#include "tests/support/epub_builder.h"
#include "tests/support/fake_guids.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_texts.h"

namespace lintwick::app {
namespace {

namespace fs = std::filesystem;
namespace window_texts = lintwick::test::window_texts;
using lintwick::test::ReadFile;
using lintwick::test::TempFolder;
using lintwick::test::WriteFile;
using platform::kNativePathStyle;
using platform::PathFromUtf8;
using platform::PathStyle;

// The path is in Windows form on every platform because here it is just a key: the fixture enters
// it in the fake's registration and file set, and the open-project script expects it back
// unchanged as the program started.
constexpr const char* kWeftpressProgram = "C:\\Program Files (x86)\\Weftpress 4\\wfp.exe";
constexpr const char* kWebSite = "https://www.ostrand-software.example";
constexpr const char* kComplete =
    "Conversion is complete: you can open the resulting project in Weftpress and compile it to "
    "an application.";
// The single message for a book that will not open, whatever the cause: the scripts expect it for
// a file that is no archive, for a folder, for a text file and for a name that does not exist.
constexpr const char* kInvalidBook = "Invalid ePUB file or cannot access it.";
constexpr const char* kHelpPage = "https://www.ostrand-software.example/help/lintwick";

// The window as the handlers leave it; the moment of ProcessPendingEvents is kept as well.
class RecordingView : public WindowView {
 public:
  // A finished conversion has already put the cursor, the bar and the button back, so the final
  // view cannot show what the user saw while it ran. This copy of the three flags is the evidence
  // of that middle state.
  struct Moment {
    bool hourglass = false;
    bool progress_visible = false;
    bool convert_enabled = true;
  };

  // The lookup goes through find because operator[] would insert and cannot be used in a const
  // method. A field that was never written reads as an empty string, like an empty edit box.
  std::string FieldText(Field field) const override {
    const auto found = fields.find(field);
    return found == fields.end() ? std::string() : found->second;
  }
  void SetFieldText(Field field, const std::string& text) override { fields[field] = text; }
  void SetFieldEnabled(Field field, bool enabled) override { field_enabled[field] = enabled; }
  // The map gains a key when a handler sets that button, so a missing key means "not touched",
  // which differs from "disabled". ExpectState relies on this for the help button.
  void SetButtonEnabled(Button button, bool enabled) override { button_enabled[button] = enabled; }
  void FocusButton(Button button) override { focused = button; }
  void SetInfoText(const std::string& text) override { info = text; }
  void SetProgressVisible(bool visible) override { progress_visible = visible; }
  epub::ProgressIndicator& Progress() override { return progress; }
  void SetHourglassCursor(bool on) override { hourglass = on; }
  // The flags are copied before on_pending runs, so a callback that changes the view cannot alter
  // the recorded moment. The lookup with operator[] enters Button2 as false if no handler has set
  // it yet; after FormCreate it has a value.
  void ProcessPendingEvents() override {
    pending_processed.push_back({hourglass, progress_visible, button_enabled[Button::Button2]});
    if (on_pending) on_pending();
  }

  class Bar : public epub::ProgressIndicator {
   public:
    void SetMaximum(int value) override { maximum = value; }
    void SetPosition(int value) override { position = value; }
    // Both numbers start at -1, a value that no real progress gives. The convert script asks for a
    // maximum above 0 and a position equal to it, so a bar left untouched fails the first check
    // although -1 equals -1.
    int maximum = -1;
    int position = -1;
  };

  std::map<Field, std::string> fields;
  std::map<Field, bool> field_enabled;
  std::map<Button, bool> button_enabled;
  // Empty until a handler first moves the focus, so a test can tell "no focus set" from any
  // button.
  std::optional<Button> focused;
  std::string info;
  // Starts as true, the opposite of what ExpectState wants, so the check passes only if the
  // handlers have hidden the bar themselves.
  bool progress_visible = true;
  bool hourglass = false;
  Bar progress;
  std::vector<Moment> pending_processed;
  // Runs inside ProcessPendingEvents, that is in the middle of a conversion. Tests use it to look
  // at the disk or at Busy() at that point; it may stay empty.
  std::function<void()> on_pending;
};

// A window's handlers over a temporary folder that holds the sample book as Alice.epub.
struct Fixture {
  // The order matters: the book and the fake Weftpress must be ready before FormCreate, which
  // looks for the program and shows its warning at once. A fixture without Weftpress therefore
  // comes out of this constructor with one box already recorded, which the start script expects.
  explicit Fixture(bool weftpress_installed = true, PathStyle style = platform::kNativePathStyle) {
    book = folder.Path("Alice.epub");
    fs::copy_file(LINTWICK_SOURCE_DIR "/samples/sample.epub",
                  lintwick::platform::PathFromUtf8(book));
    // Registration and file are entered together as one sound installation. Clearing the
    // registration alone is enough to bring the warning back, as the error-box test does before it
    // calls FormCreate a second time.
    if (weftpress_installed) {
      weftpress.Register(kWeftpressProgram);
      weftpress.files.insert(kWeftpressProgram);
    }
    handlers.emplace(
        view, prompter, weftpress,
        ConversionServices{clock, guids, project::BuiltinTemplate(), folder.Path("appdata")},
        style);
    handlers->FormCreate();
  }

  // A handler run as the window runs it: an error it raises reaches the error box.
  void Run(Command command) { handlers->Run(command); }
  void Drop(const std::vector<std::string>& names) { handlers->JvDragDrop1Drop(names); }
  // The sample book opened through "1) Open epub...", its dialog and boxes forgotten.
  void OpenBook() {
    // The queued choice answers the file dialog that Button1Click shows. Clearing the boxes and
    // file dialogs afterwards lets a script count from zero, but it also drops whatever an earlier
    // step showed. Nothing here checks that the open succeeded; that appears in the state and
    // fields checked later.
    prompter.choices.push_back(book);
    Run(Command::Button1Click);
    prompter.boxes.clear();
    prompter.file_dialogs.clear();
  }
  void Convert() { Run(Command::Button2Click); }
  bool Exists(const std::string& relative) const {
    return fs::exists(lintwick::platform::PathFromUtf8(folder.Path(relative)));
  }

  TempFolder folder;
  std::string book;
  RecordingView view;
  test::ScriptedPrompter prompter;
  test::FakeWeftpress weftpress;
  lintwick::test::FixedClock clock;
  lintwick::test::FixedGuids guids;
  // Declared last and so destroyed first, while the view, the prompter and the fakes that were
  // passed to it still exist. Being optional, it can be built late in the constructor, and a test
  // can reset it to let go of the open book.
  std::optional<FlintwickHandlers> handlers;
};

// The three states differ by two switches: whether a book is open, which enables the fields and
// most buttons, and whether it has been converted, which adds Button3.
enum class State { kSelect, kConvert, kConvertWithOpenProject };

// Looks up the flags with at(), which throws for a missing key. A control that the handlers forgot
// to set thus fails the test instead of passing as disabled.
void ExpectState(const RecordingView& view, State state) {
  const bool convert = state != State::kSelect;
  EXPECT_EQ(view.info, convert ? window_texts::kConvertInfo : window_texts::kSelectInfo);
  for (const Field field : {Field::ttitle, Field::tauthor, Field::fich, Field::texe, Field::tsource,
                            Field::templateedit}) {
    EXPECT_EQ(view.field_enabled.at(field), convert) << static_cast<int>(field);
  }
  for (const Button button : {Button::bselwfp, Button::bselexe, Button::bselfold,
                              Button::bseltemplate, Button::Button2}) {
    EXPECT_EQ(view.button_enabled.at(button), convert) << static_cast<int>(button);
  }
  EXPECT_TRUE(view.button_enabled.at(Button::Button1));
  // Button3 follows the conversion, not the open book: in kConvert it must be off while the other
  // controls are on. This is what tells a refused first conversion from a refused later one.
  EXPECT_EQ(view.button_enabled.at(Button::Button3), state == State::kConvertWithOpenProject);
  // Help is never touched by the states.
  EXPECT_FALSE(view.button_enabled.contains(Button::bhelp));
  EXPECT_FALSE(view.progress_visible);
  EXPECT_FALSE(view.hourglass);
}

// One event script: what the user does, then the state, the boxes and the fields that follow. An
// expected field text that begins with "{dir}/" names a path below the fixture's folder.
struct Script {
  const char* name;
  bool weftpress_installed;
  // Runs on a fixture whose FormCreate has already happened, so a script with an empty body tests
  // the start itself.
  std::function<void(Fixture&)> events;
  State state;
  std::vector<MessageBox> boxes;
  // Only the fields listed here are compared; a field left out may hold anything. This member and
  // the next have defaults, so a row may end after its boxes.
  std::map<Field, std::string> fields = {};
  std::function<void(Fixture&)> also = {};
};

// The call rfind(kDir, 0) tests the prefix alone. For "{dir}/Alice.wfpx" the 6 characters of the
// marker are cut and "Alice.wfpx" goes to the folder's Path; a text such as "edited" comes back as
// it is.
std::string WithFolder(const std::string& text, const Fixture& f) {
  constexpr std::string_view kDir = "{dir}/";
  if (text.rfind(kDir, 0) != 0) return text;
  return f.folder.Path(text.substr(kDir.size()));
}

// The boxes shown against the expected ones. In an expected text, a quoted path beginning with
// "{dir}/" lies below the fixture's folder, and a final "*" stands for the system's own words.
void ExpectBoxes(const std::vector<MessageBox>& shown, std::vector<MessageBox> expected,
                 const Fixture& f) {
  // The list was taken by value, so the paths can be filled in here without touching the script.
  // One marked path is replaced in each text, the first.
  for (MessageBox& box : expected) {
    const std::size_t at = box.text.find("\"{dir}/");
    if (at == std::string::npos) continue;
    // The search starts behind the opening quote and finds the closing one. In the text Cannot
    // create file "{dir}/missing/Alice.wfpx". * the quotes are at 19 and 44, so the 24 characters
    // between them are replaced and both quotes stay.
    const std::size_t end = box.text.find('"', at + 1);
    box.text.replace(at + 1, end - at - 1, WithFolder(box.text.substr(at + 1, end - at - 1), f));
  }
  // Must stop here on a difference, because the loop below indexes the expected list by the number
  // of boxes shown. The assertion leaves this helper only; the calling test goes on with its other
  // checks.
  ASSERT_EQ(shown.size(), expected.size()) << ::testing::PrintToString(shown);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    MessageBox want = expected[i];
    // The system's words differ between platforms, so only the part before the star is compared.
    // The shown text is then copied into the expected box, which leaves the caption, icon and
    // buttons for the full comparison below. An empty text is tested first since back() needs a
    // character.
    if (!want.text.empty() && want.text.back() == '*') {
      want.text.pop_back();
      EXPECT_EQ(shown[i].text.substr(0, want.text.size()), want.text);
      want.text = shown[i].text;
    }
    EXPECT_EQ(shown[i], want);
  }
}

MessageBox Box(const char* caption, const std::string& text, BoxIcon icon,
               BoxButtons buttons = BoxButtons::kOk) {
  return {caption, text, icon, buttons};
}

// Two scripts cannot share it by accident of state: it is constant, and Scripts() copies it into
// its row. The line breaks are CR LF, and the comparison is exact, so they count as part of the
// text.
const MessageBox kMissingWeftpressWarning =
    Box("Missing Weftpress",
        "Weftpress was not found on your computer and is required for the full functionality of "
        "this program.\r\nPlease install it: go to https://www.ostrand-software.example and select "
        "\"Download\".\r\nDo you want to visit the Download page now?",
        BoxIcon::kWarning, BoxButtons::kYesNo);

// Builds the table anew on each call. The lambdas capture nothing from here and get their fixture
// as an argument, so a row can run after this function has returned.
std::vector<Script> Scripts() {
  using F = Fixture&;
  return {
      {"start with Weftpress", true, [](F) {}, State::kSelect, {}},
      {"start without Weftpress, No",
       false,
       [](F) {},
       State::kSelect,
       {kMissingWeftpressWarning},
       {},
       [](F f) { EXPECT_TRUE(f.weftpress.pages.empty()); }},
      {"open",
       true,
       [](F f) { f.OpenBook(); },
       State::kConvert,
       {},
       {{Field::ttitle, "The Lamplighter's Almanac"},
        {Field::tauthor, "Edda Thornquist"},
        {Field::fich, "{dir}/Alice.wfpx"},
        {Field::texe, "{dir}/Alice.exe"},
        {Field::tsource, "{dir}/AliceSource/"},
        {Field::templateedit, ""}},
       [](F f) { EXPECT_EQ(f.view.focused, Button::Button2); }},
      {"cancelled open",
       true,
       [](F f) {
         // An empty choice is the user's Cancel. The later check for one file dialog proves that
         // the dialog did come up, since the state and the boxes look the same as if nothing had
         // been clicked.
         f.prompter.choices.push_back(std::nullopt);
         f.Run(Command::Button1Click);
       },
       State::kSelect,
       {},
       {},
       [](F f) { EXPECT_EQ(f.prompter.file_dialogs.size(), 1u); }},
      {"failed open keeps the fields",
       true,
       [](F f) {
         f.OpenBook();
         // The title is changed by hand so that "kept" can be told from "filled in again from the
         // old book": a reload of Alice.epub would bring its own title back. The state must stay
         // kConvert too, as the first book is still the open one.
         f.view.fields[Field::ttitle] = "edited";
         WriteFile(f.folder.Path("not-a-book.epub"), "no zip archive at all");
         f.prompter.choices.push_back(f.folder.Path("not-a-book.epub"));
         f.Run(Command::Button1Click);
       },
       State::kConvert,
       {Box("Lintwick", kInvalidBook, BoxIcon::kError)},
       {{Field::ttitle, "edited"}, {Field::fich, "{dir}/Alice.wfpx"}}},
      {"drop of two books opens the first",
       true,
       [](F f) {
         // The second file has the same content under another name, so the project path shows
         // which of the two was opened. The cancelled dialog afterwards reveals that a drop also
         // sets the name the open dialog proposes.
         fs::copy_file(lintwick::platform::PathFromUtf8(f.book),
                       lintwick::platform::PathFromUtf8(f.folder.Path("Second.epub")));
         f.Drop({f.folder.Path("Second.epub"), f.book});
         f.prompter.choices.push_back(std::nullopt);
         f.Run(Command::Button1Click);
       },
       State::kConvert,
       {},
       {{Field::fich, "{dir}/Second.wfpx"}},
       [](F f) {
         ASSERT_EQ(f.prompter.file_dialogs.size(), 1u);
         EXPECT_EQ(f.prompter.file_dialogs[0].file_name, f.folder.Path("Second.epub"));
       }},
      {"drop of a folder and of a text file",
       true,
       [](F f) {
         // The ending .epub does not make a folder a book. In the second drop the first name fails
         // and the sound book behind it is not tried, so two drops give exactly two boxes and the
         // title stays empty.
         fs::create_directories(lintwick::platform::PathFromUtf8(f.folder.Path("folder.epub")));
         WriteFile(f.folder.Path("text.txt"), "plain text");
         f.Drop({f.folder.Path("folder.epub")});
         f.Drop({f.folder.Path("text.txt"), f.book});
       },
       State::kSelect,
       {Box("Lintwick", kInvalidBook, BoxIcon::kError),
        Box("Lintwick", kInvalidBook, BoxIcon::kError)},
       {{Field::ttitle, ""}}},
      {"empty drop", true, [](F f) { f.Drop({}); }, State::kSelect, {}},
      {"a book named on the command line opens as a dropped one",
       true,
       [](F f) {
         // A further name is passed over without a box, as with a drop of several files.
         f.handlers->OpenBookFromCommandLine({f.book, "ignored.epub"});
       },
       State::kConvert,
       {},
       {{Field::ttitle, "The Lamplighter's Almanac"}, {Field::fich, "{dir}/Alice.wfpx"}},
       [](F f) { EXPECT_EQ(f.handlers->oepub().file_name, f.book); }},
      {"a relative name on the command line is taken from the current folder",
       true,
       [](F f) {
         // The current folder belongs to the whole process, so it is put back before the next
         // script runs. The expected fields are full paths: the name must be resolved while the
         // folder is changed, not when the fields are used later.
         const fs::path saved = fs::current_path();
         fs::current_path(f.folder.path());
         f.handlers->OpenBookFromCommandLine({"Alice.epub"});
         fs::current_path(saved);
       },
       State::kConvert,
       {},
       {{Field::fich, "{dir}/Alice.wfpx"}, {Field::tsource, "{dir}/AliceSource/"}}},
      {"a command line without a book, or naming none",
       true,
       [](F f) {
         // Three calls but one expected box: no name and an empty name do nothing, and only the
         // name of a missing file is an error.
         f.handlers->OpenBookFromCommandLine({});
         f.handlers->OpenBookFromCommandLine({""});
         f.handlers->OpenBookFromCommandLine({f.folder.Path("missing.epub")});
       },
       State::kSelect,
       {Box("Lintwick", kInvalidBook, BoxIcon::kError)}},
      {"convert",
       true,
       [](F f) {
         f.OpenBook();
         // At the moment the window handles its pending events nothing of the source folder may
         // exist yet, so the events run before the first file is written. The lambda holds the
         // fixture by reference, which lives until the script's checks are done.
         f.view.on_pending = [&f] { EXPECT_FALSE(f.Exists("AliceSource")); };
         f.Convert();
       },
       State::kConvertWithOpenProject,
       {Box("Lintwick", kComplete, BoxIcon::kNone)},
       {},
       [](F f) {
         // Exactly one pass over the pending events, with the hourglass on, the bar visible and
         // Button2 disabled, so that a second click waiting in the queue finds the button off. The
         // assertion guards the index 0 used below.
         ASSERT_EQ(f.view.pending_processed.size(), 1u);
         EXPECT_TRUE(f.view.pending_processed[0].hourglass);
         EXPECT_TRUE(f.view.pending_processed[0].progress_visible);
         EXPECT_FALSE(f.view.pending_processed[0].convert_enabled);
         EXPECT_TRUE(f.Exists("Alice.wfpx"));
         EXPECT_TRUE(f.Exists("AliceSource/Text/chapter1.xhtml"));
         EXPECT_GT(f.view.progress.maximum, 0);
         EXPECT_EQ(f.view.progress.position, f.view.progress.maximum);
       }},
      {"convert with an empty title",
       true,
       [](F f) {
         f.OpenBook();
         // An empty title is refused before the window shows any sign of work: no pending events
         // are handled and neither the folder nor the project appears.
         f.view.fields[Field::ttitle] = "";
         f.Convert();
       },
       State::kConvert,
       {Box("Lintwick", "Please enter a title for your ebook.", BoxIcon::kError)},
       {},
       [](F f) {
         EXPECT_TRUE(f.view.pending_processed.empty());
         EXPECT_FALSE(f.Exists("AliceSource"));
         EXPECT_FALSE(f.Exists("Alice.wfpx"));
       }},
      {"convert with a blank title",
       true,
       [](F f) {
         f.OpenBook();
         // Three spaces count as a title. The check is for an empty text and does not trim, so
         // this conversion goes through where the one with "" is refused.
         f.view.fields[Field::ttitle] = "   ";
         f.Convert();
       },
       State::kConvertWithOpenProject,
       {Box("Lintwick", kComplete, BoxIcon::kNone)}},
      {"convert without a source folder keeps Open Project",
       true,
       [](F f) {
         // The first conversion enables Button3 and the second is refused for its empty field. The
         // refusal must not take the button away, because the project from the first run still
         // stands.
         f.OpenBook();
         f.Convert();
         f.prompter.boxes.clear();
         f.view.fields[Field::tsource] = "";
         f.Convert();
       },
       State::kConvertWithOpenProject,
       {Box("Lintwick", "Please enter a source folder for the extracted files.", BoxIcon::kError)}},
      {"convert with a template that is no project",
       true,
       [](F f) {
         f.OpenBook();
         // The file exists but is no archive, so the failure comes under the "Fatal Error" caption
         // that template_failure.h describes for its second kind, not under the program's name.
         // The state check also confirms that the cursor is back to normal.
         WriteFile(f.folder.Path("broken.wfpx"), "no archive");
         f.view.fields[Field::templateedit] = f.folder.Path("broken.wfpx");
         f.Convert();
       },
       State::kConvert,
       {Box("Fatal Error", "Error: this project file is invalid (error: 0A)", BoxIcon::kError)},
       {},
       [](F f) {
         EXPECT_FALSE(f.Exists("AliceSource"));
         EXPECT_FALSE(f.Exists("Alice.wfpx"));
       }},
      {"convert into a project folder that does not exist",
       true,
       [](F f) {
         f.OpenBook();
         // The folder of the project file is not created on the user's behalf; its absence ends
         // the conversion. The star in the expected box leaves the system's reason open.
         f.view.fields[Field::fich] = f.folder.Path("missing/Alice.wfpx");
         f.Convert();
       },
       State::kConvert,
       {Box("Lintwick", "Cannot create file \"{dir}/missing/Alice.wfpx\". *", BoxIcon::kError)},
       {},
       [](F f) { EXPECT_FALSE(f.Exists("missing")); }},
      {"convert with a named template that is missing writes nothing",
       true,
       [](F f) {
         f.OpenBook();
         // A template that is named but absent is an error, with no silent use of the built-in
         // one. The caption is the program's name here, unlike for a template that exists but is
         // no project.
         f.view.fields[Field::templateedit] = f.folder.Path("gone.wfpx");
         f.Convert();
       },
       State::kConvert,
       {Box("Lintwick", "The template file \"{dir}/gone.wfpx\" was not found.", BoxIcon::kError)},
       {},
       [](F f) {
         EXPECT_FALSE(f.Exists("AliceSource"));
         EXPECT_FALSE(f.Exists("Alice.wfpx"));
       }},
      {"a conversion that fails over an earlier one leaves that one as it was",
       true,
       [](F f) {
         f.OpenBook();
         f.Convert();
         f.prompter.boxes.clear();
         // The contents are read after the first conversion and before the failing one, since
         // existence alone would not show a file that had been overwritten. One file is taken from
         // each place written: the project and the source folder.
         const std::string project = ReadFile(f.folder.Path("Alice.wfpx"));
         const std::string chapter = ReadFile(f.folder.Path("AliceSource/Text/chapter1.xhtml"));
         WriteFile(f.folder.Path("broken.wfpx"), "no archive");
         f.view.fields[Field::templateedit] = f.folder.Path("broken.wfpx");
         f.Convert();
         EXPECT_EQ(ReadFile(f.folder.Path("Alice.wfpx")), project);
         EXPECT_EQ(ReadFile(f.folder.Path("AliceSource/Text/chapter1.xhtml")), chapter);
       },
       State::kConvertWithOpenProject,
       {Box("Fatal Error", "Error: this project file is invalid (error: 0A)", BoxIcon::kError)}},
      {"convert into a folder that Weftpress cannot reach writes nothing",
       true,
       [](F f) {
         f.OpenBook();
         f.view.fields[Field::tsource] = f.folder.Path("Elsewhere");
         // The place itself could be written to; the fake merely says that Weftpress has no way
         // there. The conversion has to ask before it writes, as neither the folder nor the
         // project may exist afterwards.
         f.weftpress.unreachable.insert(f.folder.Path("Elsewhere"));
         f.Convert();
       },
       State::kConvert,
       {Box("Lintwick",
            "Weftpress cannot reach \"{dir}/Elsewhere\": no drive of its Wine prefix leads there. "
            "Choose a place on one of the prefix's drives, or add a drive for it with winecfg.",
            BoxIcon::kError)},
       {},
       [](F f) {
         EXPECT_FALSE(f.Exists("Elsewhere"));
         EXPECT_FALSE(f.Exists("Alice.wfpx"));
       }},
      {"another open disables Open Project again",
       true,
       [](F f) {
         f.OpenBook();
         f.Convert();
         // The conversion's box is gone from the record because OpenBook clears it, hence the
         // empty list. The state falls from kConvertWithOpenProject to kConvert: Button3 belongs
         // to the book that was converted.
         f.OpenBook();
       },
       State::kConvert,
       {}},
      {"open project starts Weftpress on the field as it is now",
       true,
       [](F f) {
         f.OpenBook();
         f.Convert();
         f.prompter.boxes.clear();
         // The field is edited after the conversion to a path that the script does not create.
         // Weftpress must be started with this text as it stands, not with the path that was
         // converted.
         f.view.fields[Field::fich] = "D:\\somewhere else\\Edited.wfpx";
         f.Run(Command::Button3Click);
       },
       State::kConvertWithOpenProject,
       {},
       {},
       [](F f) {
         EXPECT_EQ(f.weftpress.started,
                   (std::vector<std::pair<std::string, std::string>>{
                       {kWeftpressProgram, "D:\\somewhere else\\Edited.wfpx"}}));
       }},
      {"open project without Weftpress",
       false,
       [](F f) {
         // Converting works without Weftpress; only opening the result needs it. The click
         // therefore ends in an error box with a text of its own, not in the yes-or-no warning of
         // the start.
         f.prompter.boxes.clear();
         f.OpenBook();
         f.Convert();
         f.prompter.boxes.clear();
         f.Run(Command::Button3Click);
       },
       State::kConvertWithOpenProject,
       {Box("Lintwick",
            "Weftpress was not found on your computer; please install it: go to "
            "https://www.ostrand-software.example.",
            BoxIcon::kError)},
       {},
       [](F f) { EXPECT_TRUE(f.weftpress.started.empty()); }},
      {"project browse, Yes",
       true,
       [](F f) {
         f.OpenBook();
         // With Yes the two other paths follow from the new project name: Moby.wfpx gives Moby.exe
         // and MobySource in the same folder. The title and author come from the book and are no
         // part of this update.
         f.prompter.choices.push_back(f.folder.Path("Moby.wfpx"));
         f.prompter.answers = {BoxAnswer::kYes};
         f.Run(Command::bselwfpClick);
       },
       State::kConvert,
       {Box("User Confirmation", "Update other fields automatically?", BoxIcon::kQuestion,
            BoxButtons::kYesNo)},
       {{Field::fich, "{dir}/Moby.wfpx"},
        {Field::texe, "{dir}/Moby.exe"},
        {Field::tsource, "{dir}/MobySource/"}},
       [](F f) {
         ASSERT_EQ(f.prompter.file_dialogs.size(), 1u);
         const FileChooser& swfp = f.prompter.file_dialogs[0];
         EXPECT_EQ(swfp.name, "swfp");
         EXPECT_EQ(swfp.kind, FileChooser::Kind::kSave);
         EXPECT_EQ(swfp.title, "Save Weftpress Project");
         // The proposed project does not exist yet: the pattern is shown.
         EXPECT_EQ(swfp.file_name, "*.wfpx");
       }},
      {"template browse preselects an existing file with a name beyond ASCII",
       true,
       [](F f) {
         f.OpenBook();
         // The literal is split because a hex escape takes every hex digit that follows it.
         // Written in one piece, \xBC would swallow the "c" of "cher" and no longer fit a char.
         // The two bytes C3 BC are one letter in UTF-8.
         WriteFile(f.folder.Path("B\xC3\xBC"
                                 "cher.wfpx"),
                   "template");
         f.view.fields[Field::templateedit] = f.folder.Path(
             "B\xC3\xBC"
             "cher.wfpx");
         f.prompter.choices.push_back(std::nullopt);
         f.Run(Command::bseltemplateClick);
       },
       State::kConvert,
       {},
       {{Field::templateedit,
         "{dir}/B\xC3\xBC"
         "cher.wfpx"}},
       [](F f) {
         ASSERT_EQ(f.prompter.file_dialogs.size(), 1u);
         EXPECT_EQ(f.prompter.file_dialogs[0].file_name, f.folder.Path("B\xC3\xBC"
                                                                       "cher.wfpx"));
       }},
      {"project browse, No",
       true,
       [](F f) {
         f.OpenBook();
         f.prompter.choices.push_back(f.folder.Path("Moby.wfpx"));
         // The answer decides about the other fields only. The project field takes the chosen path
         // either way, so after No it says Moby while the program and source fields still say
         // Alice.
         f.prompter.answers = {BoxAnswer::kNo};
         f.Run(Command::bselwfpClick);
       },
       State::kConvert,
       {Box("User Confirmation", "Update other fields automatically?", BoxIcon::kQuestion,
            BoxButtons::kYesNo)},
       {{Field::fich, "{dir}/Moby.wfpx"},
        {Field::texe, "{dir}/Alice.exe"},
        {Field::tsource, "{dir}/AliceSource/"}}},
      {"program browse preselects an existing file",
       true,
       [](F f) {
         f.OpenBook();
         // The content is irrelevant, the file just has to exist: that makes the dialog propose
         // Alice.exe instead of a pattern. The first dialog is cancelled and the second answered,
         // so the field ends with the second choice.
         WriteFile(f.folder.Path("Alice.exe"), "MZ");
         f.prompter.choices = {std::nullopt, f.folder.Path("Out.exe")};
         f.Run(Command::bselexeClick);
         f.Run(Command::bselexeClick);
       },
       State::kConvert,
       {},
       {{Field::texe, "{dir}/Out.exe"}},
       [](F f) {
         ASSERT_EQ(f.prompter.file_dialogs.size(), 2u);
         EXPECT_EQ(f.prompter.file_dialogs[0].name, "spack");
         EXPECT_EQ(f.prompter.file_dialogs[0].title, "Select Executable Output");
         EXPECT_EQ(f.prompter.file_dialogs[0].filter,
                   "Executable Files (*.exe)|*.exe|All Files (*.*)|*.*");
         EXPECT_EQ(f.prompter.file_dialogs[0].file_name, f.folder.Path("Alice.exe"));
       }},
      {"template browse shows its last name while the field names no file",
       true,
       [](F f) {
         f.OpenBook();
         // Other.wfpx is chosen but never created, so on the second click the field names no
         // existing file. The dialog then keeps the name it last returned and does not fall back
         // to the pattern *.wfpx that it showed first.
         f.prompter.choices = {f.folder.Path("Other.wfpx"), std::nullopt};
         f.Run(Command::bseltemplateClick);
         f.Run(Command::bseltemplateClick);
       },
       State::kConvert,
       {},
       {{Field::templateedit, "{dir}/Other.wfpx"}},
       [](F f) {
         ASSERT_EQ(f.prompter.file_dialogs.size(), 2u);
         EXPECT_EQ(f.prompter.file_dialogs[0].name, "owfp");
         EXPECT_EQ(f.prompter.file_dialogs[0].title, "Load a project file");
         EXPECT_EQ(f.prompter.file_dialogs[0].file_name, "*.wfpx");
         EXPECT_EQ(f.prompter.file_dialogs[1].file_name, f.folder.Path("Other.wfpx"));
       }},
      {"folder browse starts at an existing source folder only",
       true,
       [](F f) {
         f.OpenBook();
         // At the first click AliceSource does not exist yet, so the request carries no starting
         // folder. Then the field is set to the fixture's own folder, which exists and is handed
         // on as it stands.
         f.prompter.choices = {std::nullopt, f.folder.Path("Chosen")};
         f.Run(Command::bselfoldClick);
         f.view.fields[Field::tsource] = f.folder.Path("");
         f.Run(Command::bselfoldClick);
       },
       State::kConvert,
       {},
       {{Field::tsource, "{dir}/Chosen"}},
       [](F f) {
         ASSERT_EQ(f.prompter.folder_requests.size(), 2u);
         EXPECT_EQ(f.prompter.folder_requests[0].title,
                   "Please select the folder where files should be extracted to:");
         EXPECT_EQ(f.prompter.folder_requests[0].folder, "");
         EXPECT_TRUE(f.prompter.folder_requests[0].allow_new_folder);
         EXPECT_EQ(f.prompter.folder_requests[1].folder, f.folder.Path(""));
       }},
      {"help",
       true,
       [](F f) { f.Run(Command::Help1Click); },
       State::kSelect,
       {},
       {},
       [](F f) {
         // The link is recorded by the fake and no browser starts, so the test can compare the
         // address.
         EXPECT_EQ(f.weftpress.pages,
                   std::vector<std::string>{"https://www.ostrand-software.example/help/lintwick"});
       }},
      {"about",
       true,
       [](F f) { f.Run(Command::About1Click); },
       State::kSelect,
       {Box("Lintwick",
            "Lintwick version 1.0\r\nCopyright (c) 2012-2025 Ostrand Software\r\n"
            "Written by the Weftpress team of Ostrand Software\r\n\r\n"
            "This program is a free add-on for Weftpress.\r\n\r\n"
            "https://www.ostrand-software.example",
            BoxIcon::kNone)}},
  };
}

TEST(Handlers, EventScripts) {
  for (const Script& script : Scripts()) {
    SCOPED_TRACE(script.name);
    // A fresh fixture for every script, with its own folder and fakes, so no row depends on the
    // one before it. The trace names the row in any failure message.
    Fixture f(script.weftpress_installed);
    script.events(f);
    ExpectState(f.view, script.state);
    ExpectBoxes(f.prompter.boxes, script.boxes, f);
    for (const auto& [field, text] : script.fields) {
      EXPECT_EQ(f.view.FieldText(field), WithFolder(text, f)) << static_cast<int>(field);
    }
    // Comes last, because the extra checks may assume that the state, boxes and fields have been
    // looked at.
    if (script.also) script.also(f);
  }
}

// The keyboard focus goes to the step to take next: "1) Open epub..." at start and after a failed
// open, "2) Convert" after an open, "3) Open Project" after a conversion. It is moved before the
// box that follows, so that the window gives it back when the box closes.
TEST(Handlers, TheFocusGoesToTheNextStep) {
  using F = Fixture&;
  const struct {
    const char* name;
    std::function<void(F)> events;
    // One entry for each box shown during the events, holding the focus at the moment it appears.
    // An empty list means that no box came up at all.
    std::vector<std::optional<Button>> focus_at_boxes;
    Button focus;
  } cases[] = {
      {"start", [](F) {}, {}, Button::Button1},
      {"open", [](F f) { f.OpenBook(); }, {}, Button::Button2},
      {"failed drop at start",
       [](F f) { f.Drop({f.folder.Path("missing.epub")}); },
       {Button::Button1},
       Button::Button1},
      {"failed open after an open",
       [](F f) {
         // Here the focus goes back to Button1 although the first book is still open and Button2
         // still enabled. A cancelled dialog, in contrast, leaves the focus on Button2 where the
         // open had put it.
         f.OpenBook();
         f.prompter.choices.push_back(f.folder.Path("missing.epub"));
         f.Run(Command::Button1Click);
       },
       {Button::Button1},
       Button::Button1},
      {"cancelled open after an open",
       [](F f) {
         f.OpenBook();
         f.prompter.choices.push_back(std::nullopt);
         f.Run(Command::Button1Click);
       },
       {},
       Button::Button2},
      {"conversion",
       [](F f) {
         f.OpenBook();
         f.Convert();
       },
       {Button::Button3},
       Button::Button3},
      {"failed conversion",
       [](F f) {
         f.OpenBook();
         f.view.fields[Field::ttitle] = "";
         f.Convert();
       },
       {Button::Button2},
       Button::Button2},
      {"open after a conversion",
       [](F f) {
         // The single entry is the conversion's own box, shown with Button3 focused. The second
         // open shows no box and moves the focus back to Button2.
         f.OpenBook();
         f.Convert();
         f.OpenBook();
       },
       {Button::Button3},
       Button::Button2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    std::vector<std::optional<Button>> focus_at_boxes;
    // Set after the fixture is built, so a box of the start would not be counted. The hook sees
    // boxes that OpenBook later clears from the prompter's record, which is why the focus is
    // collected in a list of its own.
    f.prompter.on_show = [&](const MessageBox&) { focus_at_boxes.push_back(f.view.focused); };
    c.events(f);
    EXPECT_EQ(focus_at_boxes, c.focus_at_boxes);
    EXPECT_EQ(f.view.focused, c.focus);
  }
}

// The control table that both windows walk: every control in tab order with its texts, and the
// window menu.
TEST(ControlTable, HoldsEveryControlInTabOrderWithItsTexts) {
  const char* order[] = {
      "Button1",      "Button2", "Button3", "ttitle",   "tauthor",      "fich", "texe",  "tsource",
      "templateedit", "bselwfp", "bselexe", "bselfold", "bseltemplate", "prog", "bhelp", "linfo"};
  const std::span<const WindowControl> controls = WindowControls();
  // An assertion, since the loop and the two fixed positions below index both arrays.
  ASSERT_EQ(controls.size(), std::size(order));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const WindowControl& control = controls[i];
    SCOPED_TRACE(order[i]);
    EXPECT_EQ(std::string(control.name), order[i]);
    // The three texts stay empty unless a row of the matching kind and name is found. A button or
    // field with the wrong kind, and any text on the bar or the info label, therefore shows up as
    // a difference.
    std::string text;
    std::string tooltip;
    std::string placeholder;
    for (const auto& button : window_texts::kButtons) {
      if (control.kind == ControlKind::kButton && control.name == std::string(button.name)) {
        text = button.caption;
        tooltip = button.tooltip;
      }
    }
    for (const auto& field : window_texts::kFields) {
      if (control.kind == ControlKind::kField && control.name == std::string(field.name)) {
        text = field.label;
        placeholder = field.placeholder;
      }
    }
    EXPECT_EQ(control.text, text);
    EXPECT_EQ(control.tooltip, tooltip);
    EXPECT_EQ(control.placeholder, placeholder);
  }
  // Positions 13 and 15 are "prog" and "linfo" in the order above. They have no row in the text
  // tables, so their kind would otherwise go unchecked.
  EXPECT_EQ(controls[13].kind, ControlKind::kProgressBar);
  EXPECT_EQ(controls[15].kind, ControlKind::kInfoLabel);

  const std::pair<Button, const char*> buttons[] = {
      {Button::Button1, "Button1"},           {Button::Button2, "Button2"},
      {Button::Button3, "Button3"},           {Button::bselwfp, "bselwfp"},
      {Button::bselexe, "bselexe"},           {Button::bselfold, "bselfold"},
      {Button::bseltemplate, "bseltemplate"}, {Button::bhelp, "bhelp"}};
  // The reverse way: from the enum value that the handlers use to the row that the window shows. A
  // shifted or swapped enum would make a handler disable or read the wrong control.
  for (const auto& [button, name] : buttons) EXPECT_EQ(std::string(ControlOf(button).name), name);
  const std::pair<Field, const char*> fields[] = {
      {Field::ttitle, "ttitle"},   {Field::tauthor, "tauthor"},
      {Field::fich, "fich"},       {Field::texe, "texe"},
      {Field::tsource, "tsource"}, {Field::templateedit, "templateedit"}};
  for (const auto& [field, name] : fields) EXPECT_EQ(std::string(ControlOf(field).name), name);

  const std::span<const MenuEntry> menu = WindowMenu();
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(std::string(menu[0].name), "Help1");
  EXPECT_EQ(std::string(menu[0].text), window_texts::kHelpEntry);
  EXPECT_EQ(std::string(menu[0].shortcut), window_texts::kHelpShortcut);
  EXPECT_EQ(std::string(menu[1].name), "About1");
  EXPECT_EQ(std::string(menu[1].text), window_texts::kAboutEntry);
  EXPECT_EQ(std::string(menu[1].shortcut), "");
}

// What each button and menu entry of the table runs, seen by its effect with a book open.
TEST(ControlTable, EveryButtonAndMenuEntryRunsItsHandler) {
  using F = Fixture&;
  // Exactly one dialog with the right name: OpenBook has cleared the record, so its own use of
  // "oepub" does not count. That makes the check meaningful for Button1 as well.
  const auto dialog = [](F f, const char* name) {
    return f.prompter.file_dialogs.size() == 1 && f.prompter.file_dialogs[0].name == name;
  };
  const auto help_opened = [](F f) {
    return f.weftpress.pages == std::vector<std::string>{kHelpPage};
  };
  const std::map<std::string, std::function<bool(F)>> effects = {
      {"Button1", [&](F f) { return dialog(f, "oepub"); }},
      {"Button2", [](F f) { return f.prompter.boxes == std::vector{PlainBox(kComplete)}; }},
      {"Button3", [](F f) { return f.weftpress.started.size() == 1; }},
      {"bselwfp", [&](F f) { return dialog(f, "swfp"); }},
      {"bselexe", [&](F f) { return dialog(f, "spack"); }},
      {"bselfold", [](F f) { return f.prompter.folder_requests.size() == 1; }},
      {"bseltemplate", [&](F f) { return dialog(f, "owfp"); }},
      {"bhelp", help_opened},
      {"Help1", help_opened},
      {"About1",
       [](F f) {
         return f.prompter.boxes.size() == 1 &&
                f.prompter.boxes[0].text.rfind("Lintwick version 1.0\r\n", 0) == 0;
       }},
  };
  // Gathered from the two tables themselves, so the commands tested are those the windows would
  // run. Comparing the count with the expected effects makes a new button or menu entry fail until
  // its effect is added here.
  std::vector<std::pair<std::string, Command>> commands;
  for (const WindowControl& control : WindowControls()) {
    if (control.kind == ControlKind::kButton) commands.emplace_back(control.name, control.command);
  }
  for (const MenuEntry& entry : WindowMenu()) commands.emplace_back(entry.name, entry.command);
  ASSERT_EQ(commands.size(), effects.size());
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(effects.contains(name));
    // A new fixture for each command, as the effects count boxes, dialogs and starts from zero.
    Fixture f;
    f.OpenBook();
    f.Run(command);
    EXPECT_TRUE(effects.at(name)(f));
  }
}

// Every way into the handlers runs as the application's error handler would: what fails in a
// dialog, a box or the system is shown in the error box, and nothing reaches the window's event
// loop.
TEST(Handlers, EveryEntryPointShowsItsErrorInTheErrorBox) {
  using F = Fixture&;
  const auto failing_dialogs = [](F f) {
    f.prompter.on_dialog = [] { throw std::runtime_error("The dialog cannot be shown"); };
  };
  const auto failing_boxes = [](F f) {
    // Boxes with the error icon are let through. The failure is reported in such a box, so
    // throwing there too would leave nothing to check.
    f.prompter.on_show = [](const MessageBox& box) {
      if (box.icon != BoxIcon::kError) throw std::runtime_error("The box cannot be shown");
    };
  };
  // The hook covers pages as well as programs: the help entry fails through it just as Button3
  // does.
  const auto failing_system = [](F f) {
    f.weftpress.on_start = [] { throw std::runtime_error("The system refuses"); };
  };
  // The exceptions are thrown without a final full stop and the boxes are expected with one: "The
  // system refuses" becomes "The system refuses." on the way to the user.
  const char* kDialog = "The dialog cannot be shown.";
  const char* kBox = "The box cannot be shown.";
  const char* kSystem = "The system refuses.";
  const struct {
    const char* name;
    std::function<void(F)> failure;
    std::function<void(F)> event;
    const char* message;
  } cases[] = {
      {"the start's Weftpress check", failing_boxes,
       [](F f) {
         // The warning appears only when Weftpress is not found, so the registration is removed
         // and the start repeated. The warning box then fails and its error takes its place.
         f.weftpress.registry.clear();
         f.handlers->FormCreate();
       },
       kBox},
      {"Button1Click", failing_dialogs, [](F f) { f.Run(Command::Button1Click); }, kDialog},
      {"Button2Click", failing_boxes, [](F f) { f.Run(Command::Button2Click); }, kBox},
      {"Button3Click", failing_system, [](F f) { f.Run(Command::Button3Click); }, kSystem},
      {"bselwfpClick", failing_dialogs, [](F f) { f.Run(Command::bselwfpClick); }, kDialog},
      {"bselexeClick", failing_dialogs, [](F f) { f.Run(Command::bselexeClick); }, kDialog},
      {"bselfoldClick", failing_dialogs, [](F f) { f.Run(Command::bselfoldClick); }, kDialog},
      {"bseltemplateClick", failing_dialogs, [](F f) { f.Run(Command::bseltemplateClick); },
       kDialog},
      {"Help1Click", failing_system, [](F f) { f.Run(Command::Help1Click); }, kSystem},
      {"About1Click", failing_boxes, [](F f) { f.Run(Command::About1Click); }, kBox},
      {"a drop", [](F) {}, [](F f) { f.handlers->JvDragDrop1Drop({f.folder.Path("gone.epub")}); },
       kInvalidBook},
      {"the command line", [](F) {},
       [](F f) { f.handlers->OpenBookFromCommandLine({f.folder.Path("gone.epub")}); },
       kInvalidBook},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    // The failure is set up after the open, which needs a working dialog itself.
    f.OpenBook();
    c.failure(f);
    EXPECT_NO_THROW(c.event(f));
    // Must stop on an empty list, since back() needs an element. The last box is the one compared,
    // because the box that failed may have been recorded before it.
    ASSERT_FALSE(f.prompter.boxes.empty());
    EXPECT_EQ(f.prompter.boxes.back(), Box("Lintwick", c.message, BoxIcon::kError));
  }
}

// The windows refuse a close while a conversion runs, asking Busy(): it holds from the click on
// "2) Convert" until its handler returns, its boxes included, whichever way it ends; at no other
// time.
TEST(Handlers, AConversionIsBusyUntilItsHandlerReturns) {
  using F = Fixture&;
  const struct {
    const char* name;
    std::function<void(F)> before;
    Command command;
    // The value expected at every observation during the command: in the pending events, when a
    // box is shown and when a dialog is shown.
    bool busy_while_running;  // also while its pending events are handled
  } cases[] = {
      {"a conversion", [](F) {}, Command::Button2Click, true},
      {"a conversion without a title", [](F f) { f.view.fields[Field::ttitle] = ""; },
       Command::Button2Click, true},
      {"a conversion whose builder fails",
       [](F f) {
         WriteFile(f.folder.Path("broken.wfpx"), "no archive");
         f.view.fields[Field::templateedit] = f.folder.Path("broken.wfpx");
       },
       Command::Button2Click, true},
      {"a conversion whose box fails",
       [](F f) {
         // Throws for the completion box, whose icon is kNone, and lets the error box that follows
         // pass. The handler must still be busy in both, and free again once it has returned.
         f.prompter.on_show = [&f](const MessageBox& box) {
           EXPECT_TRUE(f.handlers->Busy());
           if (box.icon == BoxIcon::kNone) throw std::runtime_error("The box cannot be shown");
         };
       },
       Command::Button2Click, true},
      {"the About box", [](F) {}, Command::About1Click, false},
      {"the project chooser", [](F) {}, Command::bselwfpClick, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    EXPECT_FALSE(f.handlers->Busy());
    f.OpenBook();
    EXPECT_FALSE(f.handlers->Busy());
    c.before(f);
    std::vector<bool> close_refused;
    f.view.on_pending = [&] { close_refused.push_back(f.handlers->Busy()); };
    // The earlier hook is copied into "then" before the new one replaces it, so the case whose box
    // fails keeps its own hook. Busy() is recorded first because that hook may throw.
    f.prompter.on_show = [&, then = f.prompter.on_show](const MessageBox& box) {
      close_refused.push_back(f.handlers->Busy());
      if (then) then(box);
    };
    f.prompter.on_dialog = [&] { close_refused.push_back(f.handlers->Busy()); };
    f.Run(c.command);
    // Without this check a command that reached none of the three hooks would pass, as the loop
    // below would have nothing to compare.
    ASSERT_FALSE(close_refused.empty());
    for (const bool refused : close_refused) EXPECT_EQ(refused, c.busy_while_running);
    EXPECT_FALSE(f.handlers->Busy());
  }
}

TEST(Handlers, YesToTheMissingWeftpressWarningOpensTheWebSite) {
  Fixture f(false);
  // FormCreate has run: answer again with Yes.
  f.prompter.answers = {BoxAnswer::kYes};
  // The constructor's FormCreate has already shown the warning once without opening a page. The
  // single page expected therefore comes from this second call.
  f.handlers->FormCreate();
  EXPECT_EQ(f.weftpress.pages, std::vector<std::string>{kWebSite});
}

// Paths that dialogs and drops hand over in "/" form reach the fields in Windows form, so the
// path helpers never see a mixed path such as C:\/Books/AliceSource\.
TEST(Handlers, WindowsPathsFromDialogsAndDropsTakeBackslashes) {
  // The Windows style is passed explicitly, so the conversion of separators is tested on every
  // platform.
  Fixture f(true, PathStyle::kWindows);
  f.OpenBook();
  f.prompter.choices = {"C:/Books/Alice.wfpx"};
  f.prompter.answers = {BoxAnswer::kYes};
  f.Run(Command::bselwfpClick);
  // The separators are turned before the other names are derived: "C:/Books/Alice.wfpx" becomes
  // C:\Books\Alice.wfpx, from which the .exe path and the AliceSource folder with its final
  // backslash follow.
  EXPECT_EQ(f.view.FieldText(Field::fich), "C:\\Books\\Alice.wfpx");
  EXPECT_EQ(f.view.FieldText(Field::texe), "C:\\Books\\Alice.exe");
  EXPECT_EQ(f.view.FieldText(Field::tsource), "C:\\Books\\AliceSource\\");

  // Two choices for two dialogs, taken in the order of the clicks: the program first, then the
  // template.
  f.prompter.choices = {"D:/Out/My Program.exe", "D:/Out/template.wfpx"};
  f.Run(Command::bselexeClick);
  f.Run(Command::bseltemplateClick);
  EXPECT_EQ(f.view.FieldText(Field::texe), "D:\\Out\\My Program.exe");
  EXPECT_EQ(f.view.FieldText(Field::templateedit), "D:\\Out\\template.wfpx");

  // A drive root keeps its separator, since "E:" alone would mean the current folder on that
  // drive.
  f.prompter.choices = {"E:/"};
  f.Run(Command::bselfoldClick);
  EXPECT_EQ(f.view.FieldText(Field::tsource), "E:\\");

  // The dropped name is kept as the dialog's name in Windows form, whether or not it opens.
  f.Drop({"C:/Books/Gone.epub"});
  EXPECT_EQ(f.handlers->oepub().file_name, "C:\\Books\\Gone.epub");
}

// A failure of a conversion in the window: the last of the book's two items, or the fields,
// make it fail.
struct WindowFailure {
  // kLetterCase: the last item "text/A.xhtml", one file with the first on Windows.
  enum class Last { kSound, kMissing, kDamaged, kWrongCrc, kLarge, kLetterCase };
  const char* what;
  Last last;
  // Null where the book itself is the cause of the failure. It runs after the book is opened,
  // because opening fills in the fields and would undo the change.
  std::function<void(Fixture&)> change;  // the fields, or the files, before Convert
  MessageBox box;
  // Stands for a full disk by means of a limit on the size of a file, which POSIX systems offer
  // and which needs no special volume.
  bool full_disk = false;
  bool read_only_subfolder = false;  // AliceSource/z, where the last item goes
};

MessageBox ErrorBox(const std::string& text) {
  return Box("Lintwick", text, BoxIcon::kError);
}

// Tried with and without an earlier conversion at the same paths: the box shows the message as
// it stands, and nothing below the book's folder changes.
void ExpectAFailureThatChangesNothing(const WindowFailure& c) {
  using Last = WindowFailure::Last;
  // Without an earlier conversion the failure must leave no new files; with one it must also leave
  // the old contents. Each pass has its own fixture.
  for (const bool earlier : {false, true}) {
    const std::string what = std::string(c.what) + (earlier ? ", over an earlier one" : "");
    SCOPED_TRACE(what);
    Fixture f;
    const auto write_book = [&](Last last) {
      // A minimal book with two items in spine order. The faulty one is the last, so the failure
      // comes when the first could already have been written, which is the case where leftovers
      // would show.
      lintwick::test::EpubBuilder builder(
          "OEBPS/content.opf",
          "<package xmlns=\"http://www.idpf.org/2007/opf\"><metadata "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>T</dc:title></metadata>"
          "<manifest>" +
              lintwick::test::Item("a", "Text/a.xhtml") +
              lintwick::test::Item("z",
                                   last == Last::kLetterCase ? "text/A.xhtml" : "z/last.xhtml") +
              "</manifest><spine><itemref idref=\"a\"/><itemref idref=\"z\"/></spine>"
              "</package>");
      // The faulty books carry another text for the first item. If it replaced the file of an
      // earlier conversion before the last item failed, the comparison of the folders would see
      // "new A" where "old A" was.
      builder.Add("OEBPS/Text/a.xhtml", last == Last::kSound ? "old A" : "new A");
      if (last == Last::kSound) builder.Add("OEBPS/z/last.xhtml", "old last");
      if (last == Last::kDamaged) {
        // The data breaks off as an error in the middle of inflating, not at the start. The method
        // is set in the local and the central header alike, so that the entry counts as deflated
        // in both.
        lintwick::test::zip::Entry& entry =
            builder.Add("OEBPS/z/last.xhtml", lintwick::test::zip::DeflateFailingHalfway(), 99);
        entry.local.method = entry.central.method = lintwick::test::zip::kDeflated;
      }
      if (last == Last::kWrongCrc) {
        // Flips the lowest bit of the checksum in the central directory. The data still inflates
        // completely, so the fault can be found only by comparing the checksum at the end.
        builder.Add("OEBPS/z/last.xhtml", "new last", lintwick::test::zip::kDeflated)
            .central.crc32 ^= 1;
      }
      // 300000 bytes against the limit of 100000 set below: writing this item fails part of the
      // way through, while the short first item fits.
      if (last == Last::kLarge) builder.Add("OEBPS/z/last.xhtml", std::string(300000, 'x'));
      if (last == Last::kLetterCase) builder.Add("OEBPS/text/A.xhtml", "new last");
      // The book is held while it is open: a new book goes to a new name, then takes the old.
      fs::remove(PathFromUtf8(f.book));
      WriteFile(f.book, builder.Bytes());
    };
    write_book(Last::kSound);
    f.OpenBook();
    if (earlier) {
      f.Convert();
      ASSERT_EQ(f.prompter.boxes.size(), 1u);
      f.prompter.boxes.clear();
    }
    f.handlers.reset();  // lets go of the book
    write_book(c.last);
    // New handlers over the same view and fakes, as if the program had been started again. Opening
    // the changed book under the same name fills in the same paths, so the second conversion aims
    // at the places of the first.
    f.handlers.emplace(
        f.view, f.prompter, f.weftpress,
        ConversionServices{f.clock, f.guids, project::BuiltinTemplate(), f.folder.Path("appdata")},
        kNativePathStyle);
    f.handlers->FormCreate();
    f.OpenBook();
    if (c.change) c.change(f);
    const fs::path subfolder = PathFromUtf8(f.folder.Path("AliceSource/z"));
    if (c.read_only_subfolder) {
      // Made here because it does not exist in the pass without an earlier conversion. Without
      // write permission on the folder no file can be created or renamed in it.
      fs::create_directories(subfolder);
      fs::permissions(subfolder, fs::perms::owner_write, fs::perm_options::remove);
    }
    // Taken after all preparation, so the folders and files made for the case count as the
    // starting point and only the conversion's own traces can differ.
    const auto before = lintwick::test::Snapshot(f.folder.path());
#ifndef _WIN32
    rlimit saved{};
    // By default the signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an ordinary error, which the conversion can report as "File too large".
    const auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
    if (c.full_disk) {
      getrlimit(RLIMIT_FSIZE, &saved);
      rlimit limited = saved;
      // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
      // one again afterwards without special rights.
      limited.rlim_cur = 100000;
      setrlimit(RLIMIT_FSIZE, &limited);
    }
#endif
    f.Convert();
#ifndef _WIN32
    // Lifted before the checks, since the limit applies to every file the test process writes. The
    // signal's former handler comes back after it, while no write can hit the limit any more.
    if (c.full_disk) setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, saved_handler);
#endif
    ExpectBoxes(f.prompter.boxes, {c.box}, f);
    EXPECT_EQ(lintwick::test::Snapshot(f.folder.path()), before);
    // The permission is given back so that the temporary folder can be emptied: deleting a file
    // needs write permission on the folder that holds it.
    if (c.read_only_subfolder)
      fs::permissions(subfolder, fs::perms::owner_write, fs::perm_options::add);
  }
}

TEST(Handlers, AFailedConversionLeavesTheFilesAsTheyWere) {
  using Last = WindowFailure::Last;
  const auto error = ErrorBox;
  const WindowFailure cases[] = {
      {"the last manifest item missing", Last::kMissing, nullptr,
       error("The specified file was not found.")},
      {"the last entry damaged", Last::kDamaged, nullptr, error("data error.")},
      {"the last entry's CRC wrong", Last::kWrongCrc, nullptr,
       error("CRC Error in \"OEBPS/z/last.xhtml\"")},
      {"the last item's name the first's in other letter case", Last::kLetterCase, nullptr,
       error("\"OEBPS/Text/a.xhtml\" and \"OEBPS/text/A.xhtml\" would be one file on Windows: "
             "their names differ only in letter case.")},
#ifndef _WIN32
      {"the disk full at the last item", Last::kLarge, nullptr,
       error("Cannot create file \"{dir}/AliceSource/z/last.xhtml\". File too large."), true},
#endif
      {"the project folder missing", Last::kSound,
       [](Fixture& f) { f.view.fields[Field::fich] = f.folder.Path("missing/Alice.wfpx"); },
       error("Cannot create file \"{dir}/missing/Alice.wfpx\". *")},
      {"the project path a folder", Last::kSound,
       [](Fixture& f) {
         // Created before the snapshot is taken, so the folder counts as part of the starting
         // point. A folder in the project's place must be refused and not replaced.
         fs::create_directory(PathFromUtf8(f.folder.Path("a folder")));
         f.view.fields[Field::fich] = f.folder.Path("a folder");
       },
       error("Cannot create file \"{dir}/a folder\". *")},
      {"a named template missing", Last::kSound,
       [](Fixture& f) { f.view.fields[Field::templateedit] = f.folder.Path("gone.wfpx"); },
       error("The template file \"{dir}/gone.wfpx\" was not found.")},
  };
  for (const WindowFailure& c : cases) ExpectAFailureThatChangesNothing(c);
}

#ifndef _WIN32
TEST(Handlers, AReadOnlySubfolderLeavesTheFilesAsTheyWere) {
  // The superuser may write into the folder whatever its permissions say, so the expected failure
  // would not occur.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold back the superuser";
  ExpectAFailureThatChangesNothing(
      {"a read-only subfolder of the source folder", WindowFailure::Last::kSound, nullptr,
       ErrorBox("Cannot create file \"{dir}/AliceSource/z/last.xhtml\". Permission denied."), false,
       true});
}
#endif

// What an interrupted conversion left in the places is put in order and told once, in a plain
// box before the conversion's own; a conversion that another holds the places of is refused in
// the error box, with nothing written.
TEST(Handlers, TheWindowTellsOfAnInterruptedConversionAndOfABusyPlace) {
  {
    Fixture f;
    f.OpenBook();
    // The debris lies beside the source folder, under its name with a suffix. The conversion has
    // to recognise it from the name alone, remove the whole folder and then still complete, with
    // two boxes in that order.
    WriteFile(f.folder.Path("AliceSource.lwtmp-999999999-4/Text/chapter1.xhtml"), "debris");
    f.Convert();
    ExpectBoxes(f.prompter.boxes,
                {Box("Lintwick",
                     "The temporary files of an interrupted conversion were removed from "
                     "\"{dir}/AliceSource\"",
                     BoxIcon::kNone),
                 Box("Lintwick", kComplete, BoxIcon::kNone)},
                f);
    EXPECT_FALSE(f.Exists("AliceSource.lwtmp-999999999-4"));
    EXPECT_TRUE(f.Exists("AliceSource/Text/chapter1.xhtml"));
  }
  {
    Fixture f;
    f.OpenBook();
    // The other hold shares just the project file; its source folder is a different one. One
    // common place is enough for a refusal. The object has to live until the block ends, as the
    // places are held through it.
    const lintwick::commit::PlaceHold other("Other.epub", f.folder.Path("OtherSource"),
                                            f.folder.Path("Alice.wfpx"));
    // Taken while the other hold exists, so anything that the hold itself puts on the disk is in
    // both snapshots.
    const auto before = lintwick::test::Snapshot(f.folder.path());
    f.Convert();
    ExpectBoxes(f.prompter.boxes,
                {Box("Lintwick",
                     "Another conversion is writing to \"{dir}/Alice.wfpx\". Try again when it "
                     "has finished.",
                     BoxIcon::kError)},
                f);
    EXPECT_EQ(lintwick::test::Snapshot(f.folder.path()), before);
  }
}

TEST(StartingFolder, LosesOneTrailingSeparator) {
  // A drive root loses its separator and becomes "C:", but the POSIX root stays "/", since nothing
  // would be left of it. Empty text and folders without a final separator come back unchanged in
  // both styles.
  const struct {
    const char* folder;
    PathStyle style;
    const char* start;
  } cases[] = {
      {"C:\\Books\\Source\\", PathStyle::kWindows, "C:\\Books\\Source"},
      {"C:\\Books\\Source", PathStyle::kWindows, "C:\\Books\\Source"},
      {"C:\\", PathStyle::kWindows, "C:"},
      {"\\\\srv\\share\\", PathStyle::kWindows, "\\\\srv\\share"},
      {"", PathStyle::kWindows, ""},
      {"/books/Source/", PathStyle::kPosix, "/books/Source"},
      {"/books/Source", PathStyle::kPosix, "/books/Source"},
      {"/", PathStyle::kPosix, "/"},
      {"", PathStyle::kPosix, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StartingFolder(c.folder, c.style), c.start) << c.folder;
}

}  // namespace
}  // namespace lintwick::app
