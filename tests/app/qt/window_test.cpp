// The real window, driven under the offscreen platform: clicks on its buttons, drops on it, keys,
// with a scripted prompter for every box and dialog and a fake Weftpress.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QtTest/QtTest>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/qt/theme.h"
#include "app/qt/uflintwick.h"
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

// Registered and listed as a file by the fixture, so that the startup check finds the program and
// stays silent.
constexpr const char* kWeftpressProgram = "C:\\Program Files (x86)\\Weftpress 4\\wfp.exe";
// Title and author come from the metadata inside sample.epub, while the proposed paths follow the
// file name Alice.epub. The two sources stay distinguishable in the checks.
constexpr const char* kTitle = "The Lamplighter's Almanac";
constexpr const char* kAuthor = "Edda Thornquist";
using window_texts::kConvertInfo;
using window_texts::kSelectInfo;
constexpr const char* kComplete =
    "Conversion is complete: you can open the resulting project in Weftpress and compile it to "
    "an application.";

// QCOMPARE wants the same type on both sides and prints QStrings readably on a failure. The text
// is taken as UTF-8.
QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

// The tests drive the window as a user would and then read the fakes. Each builds its own window
// and fakes, so no state passes between tests except the theme set in initTestCase. Answers and
// choices are queued before a click, because the prompter uses them up while the click is still
// being handled; boxes, dialogs, opened pages and started programs are recorded for the checks
// afterwards.
class WindowTest : public QObject {
  Q_OBJECT

 private:
  // A fresh window for one test; the book sample.epub copied into a temporary folder.
  struct Fixture {
    // Pass false for a computer without Weftpress. The window's constructor then already shows the
    // missing-program warning, so such a test has to clear the recorded boxes before it counts its
    // own.
    explicit Fixture(bool weftpress_installed = true) {
      book = folder.Path("Alice.epub");
      fs::copy_file(LINTWICK_SOURCE_DIR "/samples/sample.epub", book);
      if (weftpress_installed) {
        weftpress.Register(kWeftpressProgram);
        weftpress.files.insert(kWeftpressProgram);
      }
      // The window is built last, after the book and the fake program are in place, because its
      // constructor runs the startup check. It is not shown: a test that depends on visibility or
      // on delivered resize events calls show() itself.
      window = std::make_unique<Tflintwick>(
          &prompter, weftpress,
          ConversionServices{clock, guids, project::BuiltinTemplate(), folder.Path("appdata")});
    }

    // Looks a control up by object name and type. A wrong name or a wrong type both give no match.
    template <typename T = QWidget>
    T* Child(const char* name) const {
      T* child = window->findChild<T*>(name);
      // QVERIFY expands to a bare return and cannot be used in a function with a result. qFatal
      // ends the run instead, so callers may use the pointer without a test.
      if (child == nullptr) qFatal("no control %s", name);
      return child;
    }
    QPushButton* ButtonNamed(const char* name) const { return Child<QPushButton>(name); }
    QLineEdit* Edit(const char* name) const { return Child<QLineEdit>(name); }
    std::string Text(const char* name) const { return Edit(name)->text().toStdString(); }
    // The mouse events are delivered directly, so the button's handler, including any scripted box
    // or dialog, has finished when Click returns.
    void Click(const char* name) const { QTest::mouseClick(ButtonNamed(name), Qt::LeftButton); }

    // The book opened through "1) Open epub...".
    void OpenBook() {
      // The choice goes in first, since the file dialog opens inside the click. Clearing both
      // lists afterwards lets a test count from zero; an error box from a failed open would be
      // dropped with them.
      prompter.choices.push_back(book);
      Click("Button1");
      prompter.boxes.clear();
      prompter.file_dialogs.clear();
    }

    // Plays a whole drop: an enter event that the window must accept, then the drop itself. Both
    // go straight to the window, at a point that lies over the title field.
    void Drop(const QStringList& paths) const {
      // The events keep a mere pointer to the data, so it has to live until the second one has
      // been handled.
      QMimeData data;
      QList<QUrl> urls;
      for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
      data.setUrls(urls);
      const QPoint at = Edit("ttitle")->geometry().center();
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(window.get(), &enter);
      // On failure this returns from Drop, not from the test: the drop is then not sent, and the
      // test goes on with its own checks.
      QVERIFY(enter.isAccepted());
      QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(window.get(), &drop);
    }

    // Members are destroyed in reverse order. With the window declared last, it goes first, while
    // the prompter whose address it was given still exists and the temporary folder is still
    // there.
    lintwick::test::TempFolder folder;
    std::string book;
    test::ScriptedPrompter prompter;
    test::FakeWeftpress weftpress;
    lintwick::test::FixedClock clock;
    lintwick::test::FixedGuids guids;
    std::unique_ptr<Tflintwick> window;
  };

  // Before a book is open, just "Button1" and "bhelp" are usable. A failed check here returns to
  // the calling test, which is marked as failed but runs on.
  static void ExpectSelectState(const Fixture& f) {
    QCOMPARE(f.Child<QLabel>("linfo")->text(), QString(kSelectInfo));
    QVERIFY(f.ButtonNamed("Button1")->isEnabled());
    for (const char* name : {"ttitle", "tauthor", "fich", "texe", "tsource", "templateedit"}) {
      QVERIFY2(!f.Edit(name)->isEnabled(), name);
    }
    for (const char* name :
         {"bselwfp", "bselexe", "bselfold", "bseltemplate", "Button2", "Button3"}) {
      QVERIFY2(!f.ButtonNamed(name)->isEnabled(), name);
    }
    QVERIFY(f.ButtonNamed("bhelp")->isEnabled());
    // isHidden asks whether the bar itself was hidden. isVisible would be false for every control
    // of a window that is not shown and would prove nothing.
    QVERIFY(f.Child<QProgressBar>("prog")->isHidden());
  }

  // After a book is open, everything is enabled except perhaps "Button3". That one depends on a
  // conversion having succeeded since the last open, so the caller says what to expect.
  static void ExpectConvertState(const Fixture& f, bool open_project) {
    QCOMPARE(f.Child<QLabel>("linfo")->text(), QString(kConvertInfo));
    for (const char* name : {"ttitle", "tauthor", "fich", "texe", "tsource", "templateedit"}) {
      QVERIFY2(f.Edit(name)->isEnabled(), name);
    }
    for (const char* name :
         {"Button1", "bselwfp", "bselexe", "bselfold", "bseltemplate", "Button2", "bhelp"}) {
      QVERIFY2(f.ButtonNamed(name)->isEnabled(), name);
    }
    QCOMPARE(f.ButtonNamed("Button3")->isEnabled(), open_project);
  }

 private slots:
  // Runs once before the first test. The colour test compares pixels with this theme, so a theme
  // that fails to load is reported here first.
  void initTestCase() { QVERIFY(ApplyCarbonTheme(*qApp)); }

  void TheWindowIsLaidOutAsDesigned() {
    Fixture f;
    QCOMPARE(f.window->windowTitle(), QString(window_texts::kCaption));
    // The starting size is also the minimum, so the window can grow from this layout but never
    // shrink below it.
    QCOMPARE(f.window->size(), QSize(656, 395));
    QCOMPARE(f.window->minimumSize(), QSize(656, 395));
    const std::pair<const char*, QRect> places[] = {
        {"Button1", {323, 8, 97, 33}},        {"Button2", {426, 8, 95, 33}},
        {"Button3", {527, 8, 114, 33}},       {"bselwfp", {555, 171, 85, 28}},
        {"bselexe", {555, 222, 85, 28}},      {"bselfold", {555, 278, 85, 28}},
        {"bseltemplate", {555, 336, 85, 28}}, {"bhelp", {555, 74, 85, 28}},
    };
    for (const auto& [name, geometry] : places) {
      QCOMPARE(f.ButtonNamed(name)->geometry(), geometry);
    }
    for (const window_texts::ButtonText& text : window_texts::kButtons) {
      QPushButton* button = f.ButtonNamed(text.name);
      QCOMPARE(button->text(), QString(text.caption));
      QCOMPARE(button->toolTip(), QString(text.tooltip));
    }
    const auto& fields = window_texts::kFields;
    // Upper edges of the six fields, in the same order as kFields.
    const int tops[] = {77, 125, 178, 229, 285, 343};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
      QLineEdit* edit = f.Edit(fields[i].name);
      QCOMPARE(edit->geometry(), QRect(18, tops[i], 517, 21));
      QCOMPARE(edit->toolTip(), QString());
      QCOMPARE(edit->placeholderText(), QString(fields[i].placeholder));
      auto* label = f.Child<QLabel>((std::string(fields[i].name) + "Label").c_str());
      QCOMPARE(label->text(), QString(fields[i].label));
      QCOMPARE(label->x(), 18);
      // Each label must fit in the gap above its field. For the second one that means below 98,
      // the end of the first field (77 + 21), and above 125. The first label has to clear 41,
      // where the top row ends (8 + 33).
      QVERIFY(label->geometry().bottom() < tops[i]);
      QVERIFY(label->geometry().top() > (i == 0 ? 41 : tops[i - 1] + 21));
    }
    QCOMPARE(f.Child<QProgressBar>("prog")->geometry(), QRect(323, 47, 317, 17));
    QCOMPARE(f.Child<QLabel>("linfo")->geometry(), QRect(18, 8, 299, 33));
    QVERIFY(f.Child<QLabel>("linfo")->wordWrap());
    QCOMPARE(f.window->font().pixelSize(), 11);
  }

  // Walks Qt's focus chain from the first control and compares every stop with the list. The chain
  // also holds disabled controls, so "Button3" has its place here although no conversion has run.
  void TheTabOrderFollowsTheTable() {
    Fixture f;
    f.OpenBook();
    const char* order[] = {"Button1", "Button2",  "Button3",      "ttitle",       "tauthor",
                           "fich",    "texe",     "tsource",      "templateedit", "bselwfp",
                           "bselexe", "bselfold", "bseltemplate", "prog",         "bhelp"};
    QWidget* current = f.Child(order[0]);
    for (std::size_t i = 1; i < std::size(order); ++i) {
      // The chain is a ring of all widgets of the window, including the window itself, the labels
      // and the inner parts of other controls. The loop passes over whatever is no named direct
      // child, and over the labels, until it reaches a control that counts.
      QWidget* next = current->nextInFocusChain();
      while (next->parentWidget() != f.window.get() || next->objectName().endsWith("Label") ||
             next->objectName() == "linfo" || next->objectName().isEmpty()) {
        next = next->nextInFocusChain();
      }
      QCOMPARE(next->objectName(), QString(order[i]));
      current = next;
    }
  }

  // The window grows by 200 in width and 100 in height. Fields widen from 517 to 717 and the
  // right-hand buttons move from 555 to 755; the top row stays put, and the extra height moves
  // nothing.
  void AResizeStretchesFieldsAndMovesTheRightButtons() {
    Fixture f;
    f.window->show();
    // Qt holds back the resize event of a widget that has not been shown, so the controls would
    // keep their old places without this.
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->resize(856, 495);
    QCOMPARE(f.Edit("ttitle")->geometry(), QRect(18, 77, 717, 21));
    QCOMPARE(f.Edit("templateedit")->geometry(), QRect(18, 343, 717, 21));
    QCOMPARE(f.ButtonNamed("bselwfp")->geometry(), QRect(755, 171, 85, 28));
    QCOMPARE(f.ButtonNamed("bhelp")->geometry(), QRect(755, 74, 85, 28));
    QCOMPARE(f.ButtonNamed("Button3")->geometry(), QRect(527, 8, 114, 33));
    QCOMPARE(f.Child<QProgressBar>("prog")->geometry(), QRect(323, 47, 317, 17));
    QCOMPARE(f.Child<QLabel>("linfo")->geometry(), QRect(18, 8, 299, 33));
  }

  void TheWindowStartsInSelectStateWithoutWarning() {
    Fixture f;
    ExpectSelectState(f);
    QVERIFY(f.prompter.boxes.empty());
  }

  // The window is built by hand, since Fixture's constructor would have shown the box before the
  // test could set the callback and the answer.
  void AMissingWeftpressIsWarnedAboutBeforeTheWindowShows() {
    test::ScriptedPrompter prompter;
    // Starts as true, the wrong answer, so that the test also fails if the callback never runs.
    // The callback resets it and then looks through every top-level widget at the moment of the
    // box.
    bool visible_at_warning = true;
    prompter.on_show = [&](const MessageBox&) {
      visible_at_warning = false;
      for (const QWidget* widget : QApplication::topLevelWidgets()) {
        visible_at_warning = visible_at_warning || widget->isVisible();
      }
    };
    prompter.answers = {BoxAnswer::kYes};
    test::FakeWeftpress weftpress;
    lintwick::test::FixedClock clock;
    lintwick::test::FixedGuids guids;
    // The constructor alone brings up the box and opens the page. It does not show the window,
    // which is left to the caller.
    Tflintwick window(&prompter, weftpress, {clock, guids, project::BuiltinTemplate(), ""});
    QCOMPARE(prompter.boxes.size(), std::size_t{1});
    QCOMPARE(Q(prompter.boxes[0].caption), QString("Missing Weftpress"));
    QCOMPARE(prompter.boxes[0].icon, BoxIcon::kWarning);
    QVERIFY(!visible_at_warning);
    QCOMPARE(weftpress.pages, std::vector<std::string>{"https://www.ostrand-software.example"});
    QVERIFY(!window.isVisible());
    QCOMPARE(window.findChild<QLabel*>("linfo")->text(), QString(kSelectInfo));
  }

  // From the one chosen path come three proposals beside the book: Alice.wfpx, Alice.exe and
  // AliceSource/ with its closing slash. The template stays empty, and the focus moves to the
  // convert button.
  void OpenFillsTheFieldsAndEntersConvertState() {
    Fixture f;
    f.prompter.choices.push_back(f.book);
    f.Click("Button1");
    QCOMPARE(f.prompter.file_dialogs.size(), std::size_t{1});
    const FileChooser& shown = f.prompter.file_dialogs[0];
    QCOMPARE(Q(shown.name), QString("oepub"));
    QCOMPARE(Q(shown.title), QString("Open EPUB Ebook File"));
    QCOMPARE(Q(shown.filter), QString("Ebook Files (*.epub)|*.epub|All Files (*.*)|*.*"));
    QCOMPARE(Q(shown.file_name), QString("*.epub"));
    QVERIFY(f.prompter.boxes.empty());
    QCOMPARE(Q(f.Text("ttitle")), QString(kTitle));
    QCOMPARE(Q(f.Text("tauthor")), QString(kAuthor));
    QCOMPARE(Q(f.Text("fich")), Q(f.folder.Path("Alice.wfpx")));
    QCOMPARE(Q(f.Text("texe")), Q(f.folder.Path("Alice.exe")));
    QCOMPARE(Q(f.Text("tsource")), Q(f.folder.Path("AliceSource/")));
    QCOMPARE(Q(f.Text("templateedit")), QString());
    ExpectConvertState(f, false);
    QCOMPARE(f.window->focusWidget(), f.ButtonNamed("Button2"));
  }

  void ACancelledOpenChangesNothing() {
    Fixture f;
    // An empty optional stands for a dialog that the user cancelled.
    f.prompter.choices.push_back(std::nullopt);
    f.Click("Button1");
    QCOMPARE(f.prompter.file_dialogs.size(), std::size_t{1});
    QVERIFY(f.prompter.boxes.empty());
    ExpectSelectState(f);
  }

  void AFailedOpenShowsTheErrorBoxAndChangesNothing() {
    Fixture f;
    f.OpenBook();
    // An edit by hand shows up any overwriting: a failed open must leave even unsaved text as it
    // was, along with the paths of the earlier book.
    f.Edit("ttitle")->setText("edited");
    lintwick::test::WriteFile(f.folder.Path("not-a-book.epub"), "this is no zip archive at all");
    f.prompter.choices.push_back(f.folder.Path("not-a-book.epub"));
    f.Click("Button1");
    QCOMPARE(f.prompter.boxes.size(), std::size_t{1});
    // The first check compares the whole box with ErrorBox's result, the second spells out the
    // text. It ends in 's', which is above the full stop, so one is added.
    QCOMPARE(f.prompter.boxes[0], ErrorBox("Invalid ePUB file or cannot access it"));
    QCOMPARE(Q(f.prompter.boxes[0].text), QString("Invalid ePUB file or cannot access it."));
    QCOMPARE(Q(f.prompter.boxes[0].caption), QString("Lintwick"));
    QCOMPARE(Q(f.Text("ttitle")), QString("edited"));
    QCOMPARE(Q(f.Text("fich")), Q(f.folder.Path("Alice.wfpx")));
    ExpectConvertState(f, false);
  }

  void ADropOpensTheFirstFileWithoutTheDialog() {
    Fixture f;
    // The second book is just as valid, so Alice.wfpx in the field proves that the order of the
    // drop decides.
    fs::copy_file(f.book, f.folder.Path("Second.epub"));
    f.Drop({Q(f.book), Q(f.folder.Path("Second.epub"))});
    QVERIFY(f.prompter.file_dialogs.empty());
    QVERIFY(f.prompter.boxes.empty());
    QCOMPARE(Q(f.Text("fich")), Q(f.folder.Path("Alice.wfpx")));
    ExpectConvertState(f, false);
    // The dropped book is preselected in the next dialog.
    f.prompter.choices.push_back(std::nullopt);
    f.Click("Button1");
    QCOMPARE(Q(f.prompter.file_dialogs.at(0).file_name), Q(f.book));
  }

  void ADropOfAFolderOrNonBookFailsWithoutChange() {
    Fixture f;
    fs::create_directories(f.folder.Path("folder.epub"));
    lintwick::test::WriteFile(f.folder.Path("text.txt"), "plain text, no archive");
    f.Drop({Q(f.folder.Path("folder.epub"))});
    // The valid book in second place must not be tried once the first file has failed. Two drops
    // therefore give exactly two boxes and leave the window without a book.
    f.Drop({Q(f.folder.Path("text.txt")), Q(f.book)});
    QCOMPARE(f.prompter.boxes.size(), std::size_t{2});
    for (const MessageBox& box : f.prompter.boxes) {
      QCOMPARE(box, ErrorBox("Invalid ePUB file or cannot access it"));
    }
    ExpectSelectState(f);
    QCOMPARE(Q(f.Text("ttitle")), QString());
  }

  // A line edit accepts drops by default and would insert the file's address as text. With that
  // switched off, a file dropped over a field goes to the window.
  void TheFieldsDoNotTakeDroppedFiles() {
    Fixture f;
    for (const char* name : {"ttitle", "tauthor", "fich", "texe", "tsource", "templateedit"}) {
      QVERIFY2(!f.Edit(name)->acceptDrops(), name);
    }
    QVERIFY(f.window->acceptDrops());
  }

  void ConvertWritesTheProjectAndEnablesOpenProject() {
    Fixture f;
    f.OpenBook();
    // What the window looks like while the conversion runs: seen by an event that was waiting
    // when "2) Convert" was pressed, handled once just before the extraction.
    bool seen = false;
    // Each flag starts at the opposite of the wanted value, so a callback that is never called
    // cannot pass for a good result.
    bool hourglass = false;
    bool bar_visible = false;
    bool convert_enabled = true;
    bool extracted = true;
    // A zero timer waits until events are processed, which first happens inside the click, after
    // the window has entered its busy state and before the source folder exists.
    QTimer::singleShot(0, f.window.get(), [&] {
      seen = true;
      hourglass = QApplication::overrideCursor() != nullptr &&
                  QApplication::overrideCursor()->shape() == Qt::WaitCursor;
      bar_visible = f.Child<QProgressBar>("prog")->isVisible();
      convert_enabled = f.ButtonNamed("Button2")->isEnabled();
      extracted = fs::exists(f.folder.Path("AliceSource"));
    });
    bool bar_at_box = false;
    bool cursor_at_box = true;
    // At the final box the wait cursor must be gone, as the user has to answer, while the bar is
    // still in view. It is hidden after the box is closed.
    f.prompter.on_show = [&](const MessageBox&) {
      bar_at_box = f.Child<QProgressBar>("prog")->isVisible();
      cursor_at_box = QApplication::overrideCursor() != nullptr;
    };
    // Needed for the isVisible checks: a child of a window that is not shown counts as invisible.
    f.window->show();
    f.Click("Button2");
    QVERIFY(seen);
    QVERIFY(hourglass);
    QVERIFY(bar_visible);
    QVERIFY(!convert_enabled);
    QVERIFY(!extracted);
    QCOMPARE(f.prompter.boxes.size(), std::size_t{1});
    QCOMPARE(f.prompter.boxes[0], PlainBox(kComplete));
    QCOMPARE(Q(f.prompter.boxes[0].caption), QString("Lintwick"));
    QCOMPARE(f.prompter.boxes[0].icon, BoxIcon::kNone);
    QVERIFY(bar_at_box);
    QVERIFY(!cursor_at_box);
    QVERIFY(fs::is_regular_file(f.folder.Path("Alice.wfpx")));
    QVERIFY(fs::is_regular_file(f.folder.Path("AliceSource/Text/chapter1.xhtml")));
    // The bar keeps its full value after it has been hidden again.
    QCOMPARE(f.Child<QProgressBar>("prog")->value(), f.Child<QProgressBar>("prog")->maximum());
    QVERIFY(f.Child<QProgressBar>("prog")->isHidden());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    ExpectConvertState(f, true);
  }

  // A close asked for while the conversion runs (the window's close button, the desktop
  // logging out) must not cut it off: the window stays, and the conversion ends whole.
  void ACloseDuringTheConversionIsRefused() {
    Fixture f;
    f.OpenBook();
    f.window->show();
    bool closed = true;
    // The close request arrives in the middle of the conversion, by the same waiting event as
    // above. close() returns false when the window refuses, and the flag starts as true so that a
    // request never made fails too.
    QTimer::singleShot(0, f.window.get(), [&] { closed = f.window->close(); });
    f.Click("Button2");
    QVERIFY(!closed);
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.prompter.boxes.size(), std::size_t{1});
    QCOMPARE(f.prompter.boxes[0], PlainBox(kComplete));
    // The refusal ends with the conversion: the same call now succeeds.
    QVERIFY(f.window->close());
  }

  void AOneItemBookShowsAStillBarThatEndsFull() {
    Fixture f;
    // The smallest useful book: one manifest item and one spine entry. It is opened here without
    // OpenBook, which would choose the fixture's sample.
    lintwick::test::EpubBuilder builder(
        "content.opf",
        "<package xmlns=\"http://www.idpf.org/2007/opf\"><metadata "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>One</dc:title></metadata>"
        "<manifest>" +
            lintwick::test::Item("a", "a.xhtml") +
            "</manifest><spine><itemref idref=\"a\"/></spine></package>");
    builder.Add("a.xhtml", "<html/>");
    lintwick::test::WriteFile(f.folder.Path("One.epub"), builder.Bytes());
    f.prompter.choices.push_back(f.folder.Path("One.epub"));
    f.Click("Button1");
    f.prompter.boxes.clear();
    int minimum = 0;
    int maximum = 0;
    int value = -1;
    // The bar is read while the box is up, the last moment the user sees it. The starting values
    // 0, 0 and -1 would fail the checks below if no box came.
    f.prompter.on_show = [&](const MessageBox&) {
      const auto* bar = f.Child<QProgressBar>("prog");
      minimum = bar->minimum();
      maximum = bar->maximum();
      value = bar->value();
    };
    f.Click("Button2");
    QCOMPARE(f.prompter.boxes.size(), std::size_t{1});
    QCOMPARE(f.prompter.boxes[0], PlainBox(kComplete));
    // A range of zero would be Qt's busy animation.
    QVERIFY(maximum > minimum);
    QCOMPARE(value, maximum);
  }

  // The title is checked before any work: no folder, no project and no leftover cursor or bar. The
  // window is back in its convert state, so the user can type a title and press again.
  void AnEmptyTitleStopsTheConversion() {
    Fixture f;
    f.OpenBook();
    f.Edit("ttitle")->clear();
    f.Click("Button2");
    QCOMPARE(f.prompter.boxes.size(), std::size_t{1});
    QCOMPARE(Q(f.prompter.boxes[0].text), QString("Please enter a title for your ebook."));
    QCOMPARE(f.prompter.boxes[0].icon, BoxIcon::kError);
    QVERIFY(!fs::exists(f.folder.Path("AliceSource")));
    QVERIFY(!fs::exists(f.folder.Path("Alice.wfpx")));
    QVERIFY(f.Child<QProgressBar>("prog")->isHidden());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    ExpectConvertState(f, false);
  }

  // The check is for an empty title and does not trim: three spaces count as a title and the
  // conversion runs to its end.
  void ABlankTitlePasses() {
    Fixture f;
    f.OpenBook();
    f.Edit("ttitle")->setText("   ");
    f.Click("Button2");
    QCOMPARE(f.prompter.boxes.size(), std::size_t{1});
    QCOMPARE(Q(f.prompter.boxes[0].text), QString(kComplete));
  }

  // The first conversion succeeds and enables "Button3". The second one fails on the emptied
  // source folder and must not take that away, since the first project is still on disk.
  void AnExtractionFailureIsShownAndOpenProjectKeepsItsState() {
    Fixture f;
    f.OpenBook();
    f.Click("Button2");
    ExpectConvertState(f, true);
    f.prompter.boxes.clear();
    f.Edit("tsource")->clear();
    f.Click("Button2");
    QCOMPARE(f.prompter.boxes.size(), std::size_t{1});
    QCOMPARE(f.prompter.boxes[0],
             ErrorBox("Please enter a source folder for the extracted files."));
    QVERIFY(f.Child<QProgressBar>("prog")->isHidden());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    ExpectConvertState(f, true);
  }

  // The template's own fatal box must stay the only one. A general error box shown after it would
  // make the count two.
  void TheBuildersOwnFailureShowsOnlyItsBox() {
    Fixture f;
    f.OpenBook();
    lintwick::test::WriteFile(f.folder.Path("broken.wfpx"), "no archive");
    f.Edit("templateedit")->setText(Q(f.folder.Path("broken.wfpx")));
    bool cursor_at_box = true;
    f.prompter.on_show = [&](const MessageBox&) {
      cursor_at_box = QApplication::overrideCursor() != nullptr;
    };
    f.Click("Button2");
    QCOMPARE(f.prompter.boxes.size(), std::size_t{1});
    QCOMPARE(f.prompter.boxes[0], FatalErrorBox("Error: this project file is invalid (error: 0A)"));
    QVERIFY(!cursor_at_box);
    // The template is checked before anything reaches the disk.
    QVERIFY(!fs::exists(f.folder.Path("AliceSource")));
    QVERIFY(!fs::exists(f.folder.Path("Alice.wfpx")));
    QVERIFY(f.Child<QProgressBar>("prog")->isHidden());
    ExpectConvertState(f, false);
  }

  // The enabled button belongs to the project of the previous book, so opening a book, even the
  // same one, disables it until the next conversion.
  void AnotherOpenDisablesOpenProjectAgain() {
    Fixture f;
    f.OpenBook();
    f.Click("Button2");
    QVERIFY(f.ButtonNamed("Button3")->isEnabled());
    f.OpenBook();
    ExpectConvertState(f, false);
  }

  void OpenProjectStartsWeftpressOnTheFieldAsItIsNow() {
    Fixture f;
    f.OpenBook();
    f.Click("Button2");
    f.prompter.boxes.clear();
    // The path differs from the project just written and contains a space. Weftpress must receive
    // the field's present text, whole, and not a path remembered from the conversion.
    f.Edit("fich")->setText("/somewhere else/Edited.wfpx");
    f.Click("Button3");
    QVERIFY(f.prompter.boxes.empty());
    QCOMPARE(f.weftpress.started.size(), std::size_t{1});
    QCOMPARE(Q(f.weftpress.started[0].first), QString(kWeftpressProgram));
    QCOMPARE(Q(f.weftpress.started[0].second), QString("/somewhere else/Edited.wfpx"));
  }

  void OpenProjectWithoutWeftpressShowsTheError() {
    // The startup warning has already been recorded when the constructor returns; the next line
    // discards it.
    Fixture f(false);
    f.prompter.boxes.clear();
    f.OpenBook();
    f.Click("Button2");
    f.prompter.boxes.clear();
    f.Click("Button3");
    QCOMPARE(f.prompter.boxes.size(), std::size_t{1});
    // Compared with the text that OpenProject throws, this one ends in a full stop: ErrorBox adds
    // it, because the last letter 'e' is above '.'. "Button3" stays enabled, so the user can
    // install the program and try again.
    QCOMPARE(Q(f.prompter.boxes[0].text),
             QString("Weftpress was not found on your computer; please install it: go to "
                     "https://www.ostrand-software.example."));
    QVERIFY(f.weftpress.started.empty());
    ExpectConvertState(f, true);
  }

  // One click uses both queues: the path for the chooser, then the answer to the question. Yes
  // derives the other two fields from the new project, Moby.wfpx giving Moby.exe and MobySource/
  // in the same folder.
  void ProjectBrowseWithYesUpdatesProgramAndSourceFolder() {
    Fixture f;
    f.OpenBook();
    f.prompter.choices.push_back("/books/Moby.wfpx");
    f.prompter.answers = {BoxAnswer::kYes};
    f.Click("bselwfp");
    const FileChooser& shown = f.prompter.file_dialogs.at(0);
    QCOMPARE(Q(shown.name), QString("swfp"));
    QCOMPARE(Q(shown.title), QString("Save Weftpress Project"));
    QCOMPARE(shown.kind, FileChooser::Kind::kSave);
    // The proposed project does not exist yet: the pattern is shown.
    QCOMPARE(Q(shown.file_name), QString("*.wfpx"));
    QCOMPARE(f.prompter.boxes.size(), std::size_t{1});
    QCOMPARE(f.prompter.boxes[0],
             QuestionBox("User Confirmation", "Update other fields automatically?"));
    QCOMPARE(Q(f.Text("fich")), QString("/books/Moby.wfpx"));
    QCOMPARE(Q(f.Text("texe")), QString("/books/Moby.exe"));
    QCOMPARE(Q(f.Text("tsource")), QString("/books/MobySource/"));
  }

  // The same choice answered with No: the project field changes, and the other two keep the
  // proposals made from Alice.epub.
  void ProjectBrowseWithNoChangesOnlyTheProject() {
    Fixture f;
    f.OpenBook();
    f.prompter.choices.push_back("/books/Moby.wfpx");
    f.prompter.answers = {BoxAnswer::kNo};
    f.Click("bselwfp");
    QCOMPARE(Q(f.Text("fich")), QString("/books/Moby.wfpx"));
    QCOMPARE(Q(f.Text("texe")), Q(f.folder.Path("Alice.exe")));
    QCOMPARE(Q(f.Text("tsource")), Q(f.folder.Path("AliceSource/")));
  }

  void ProjectBrowseWithoutWfpxCopiesTheProjectPath() {
    Fixture f;
    f.OpenBook();
    // The name ends in ".proj", and ".wfpx" occurs in the folder's name instead. The program path
    // has that text exchanged for ".exe" where it stands; the source folder is the name without
    // its extension plus "Source/", in the unchanged folder.
    f.prompter.choices.push_back("/my.wfpx.books/Moby.proj");
    f.prompter.answers = {BoxAnswer::kYes};
    f.Click("bselwfp");
    QCOMPARE(Q(f.Text("texe")), QString("/my.exe.books/Moby.proj"));
    QCOMPARE(Q(f.Text("tsource")), QString("/my.wfpx.books/MobySource/"));
  }

  void ChoosersPreselectAnExistingFileElseTheirLastName() {
    Fixture f;
    f.OpenBook();
    // The conversion writes Alice.wfpx, so the project field names an existing file from here on.
    // No Alice.exe is written, which is why the next chooser still shows its pattern.
    f.Click("Button2");
    // fich names the written project now.
    f.prompter.choices = {std::nullopt};
    f.Click("bselwfp");
    QCOMPARE(Q(f.prompter.file_dialogs.back().file_name), Q(f.folder.Path("Alice.wfpx")));
    QCOMPARE(Q(f.Text("fich")), Q(f.folder.Path("Alice.wfpx")));

    f.prompter.choices = {std::nullopt};
    f.Click("bselexe");
    const FileChooser& spack = f.prompter.file_dialogs.back();
    QCOMPARE(Q(spack.name), QString("spack"));
    QCOMPARE(Q(spack.title), QString("Select Executable Output"));
    QCOMPARE(Q(spack.filter), QString("Executable Files (*.exe)|*.exe|All Files (*.*)|*.*"));
    QCOMPARE(Q(spack.file_name), QString("*.exe"));
    QCOMPARE(Q(f.Text("texe")), Q(f.folder.Path("Alice.exe")));

    // An accepted choice goes into the field and also becomes the name the chooser holds. The
    // cancelled dialog after it shows that name, although no such file exists.
    f.prompter.choices = {"/out/First.exe"};
    f.Click("bselexe");
    QCOMPARE(Q(f.Text("texe")), QString("/out/First.exe"));
    // Not an existing file: the chooser shows the name it last held.
    f.prompter.choices = {std::nullopt};
    f.Click("bselexe");
    QCOMPARE(Q(f.prompter.file_dialogs.back().file_name), QString("/out/First.exe"));

    f.prompter.choices = {std::nullopt};
    f.Click("bseltemplate");
    const FileChooser& owfp = f.prompter.file_dialogs.back();
    QCOMPARE(Q(owfp.name), QString("owfp"));
    QCOMPARE(Q(owfp.title), QString("Load a project file"));
    QCOMPARE(owfp.kind, FileChooser::Kind::kOpen);
    QCOMPARE(Q(owfp.file_name), QString("*.wfpx"));
    // An existing file in the field takes precedence over the chooser's pattern. The choice made
    // next names a file that does not exist, and it is accepted all the same.
    f.Edit("templateedit")->setText(Q(f.folder.Path("Alice.wfpx")));
    f.prompter.choices = {Q(f.folder.Path("Other.wfpx")).toStdString()};
    f.Click("bseltemplate");
    QCOMPARE(Q(f.prompter.file_dialogs.back().file_name), Q(f.folder.Path("Alice.wfpx")));
    QCOMPARE(Q(f.Text("templateedit")), Q(f.folder.Path("Other.wfpx")));
  }

  void FolderBrowseStartsAtAnExistingSourceFolder() {
    Fixture f;
    f.OpenBook();
    // The proposed folder does not exist yet: no starting folder.
    f.prompter.choices = {std::nullopt};
    f.Click("bselfold");
    QCOMPARE(f.prompter.folder_requests.size(), std::size_t{1});
    QCOMPARE(Q(f.prompter.folder_requests[0].title),
             QString("Please select the folder where files should be extracted to:"));
    QCOMPARE(Q(f.prompter.folder_requests[0].folder), QString());
    QVERIFY(f.prompter.folder_requests[0].allow_new_folder);
    QCOMPARE(Q(f.Text("tsource")), Q(f.folder.Path("AliceSource/")));

    // The temporary folder does exist, so the second request starts there. The chosen folder is
    // then taken over as it is, without a closing slash.
    f.Edit("tsource")->setText(Q(f.folder.path().string()));
    f.prompter.choices = {"/chosen/folder"};
    f.Click("bselfold");
    QCOMPARE(Q(f.prompter.folder_requests[1].folder), Q(f.folder.path().string()));
    QCOMPARE(Q(f.Text("tsource")), QString("/chosen/folder"));
  }

  // Button, menu entry and key must each open the page once: three equal entries in all, with no
  // second page for any of them.
  void HelpOpensTheHelpPageFromButtonMenuAndF1() {
    Fixture f;
    f.Click("bhelp");
    f.window->findChild<QAction*>("Help1")->trigger();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // A shortcut belongs to the active window, so the window has to be shown and activated before
    // the key press counts.
    f.window->activateWindow();
    QTest::keyClick(f.window.get(), Qt::Key_F1);
    const std::vector<std::string> help(3, "https://www.ostrand-software.example/help/lintwick");
    QCOMPARE(f.weftpress.pages, help);
    QVERIFY(f.prompter.boxes.empty());
  }

  void TheWindowMenuHoldsHelpAndAbout() {
    Fixture f;
    auto* msys = f.window->findChild<QMenu*>("msys");
    QVERIFY(msys != nullptr);
    const QList<QAction*> actions = msys->actions();
    // The count is compared first, because the lines below index both entries.
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QString(window_texts::kHelpEntry));
    QCOMPARE(actions[0]->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(actions[0]->shortcut().toString(), QString(window_texts::kHelpShortcut));
    QCOMPARE(actions[1]->text(), QString(window_texts::kAboutEntry));
    // With this policy the window itself asks for the menu on a right click, and Qt shows none of
    // its own.
    QCOMPARE(f.window->contextMenuPolicy(), Qt::CustomContextMenu);
  }

  void AboutShowsThePlainBox() {
    Fixture f;
    f.window->findChild<QAction*>("About1")->trigger();
    QCOMPARE(f.prompter.boxes.size(), std::size_t{1});
    // Line breaks are CR LF here, as in the other box texts; they become LF when the Qt box is
    // made.
    QCOMPARE(f.prompter.boxes[0],
             PlainBox("Lintwick version 1.0\r\nCopyright (c) 2012-2025 Ostrand Software\r\n"
                      "Written by the Weftpress team of Ostrand Software\r\n\r\n"
                      "This program is a free add-on for Weftpress.\r\n\r\n"
                      "https://www.ostrand-software.example"));
  }

  // The keyboard focus goes to the step to take next, moved before the box that follows.
  void TheFocusGoesToTheNextStep() {
    Fixture f;
    // A window's focusWidget names the child that has, or would get, the focus. It therefore works
    // here although the window is never shown.
    QCOMPARE(f.window->focusWidget(), f.ButtonNamed("Button1"));
    f.OpenBook();
    QCOMPARE(f.window->focusWidget(), f.ButtonNamed("Button2"));
    QWidget* focus_at_box = nullptr;
    // Overwritten at every box, so after each click it holds the focus at the latest one:
    // "Button3" at the completion message, "Button1" at the failed open.
    f.prompter.on_show = [&](const MessageBox&) { focus_at_box = f.window->focusWidget(); };
    f.Click("Button2");
    QCOMPARE(f.prompter.boxes.size(), std::size_t{1});
    QCOMPARE(focus_at_box, f.ButtonNamed("Button3"));
    QCOMPARE(f.window->focusWidget(), f.ButtonNamed("Button3"));
    lintwick::test::WriteFile(f.folder.Path("not-a-book.epub"), "no zip archive at all");
    f.prompter.choices.push_back(f.folder.Path("not-a-book.epub"));
    f.Click("Button1");
    // The list was not cleared in between: the completion message and the error box make two.
    QCOMPARE(f.prompter.boxes.size(), std::size_t{2});
    QCOMPARE(focus_at_box, f.ButtonNamed("Button1"));
    QCOMPARE(f.window->focusWidget(), f.ButtonNamed("Button1"));
  }

  // The names that a screen reader reads, through Qt's accessibility interface: a field is named
  // by its label, a button by its caption without the "&".
  void EveryControlHasTheNameAScreenReaderReads() {
    Fixture f;
    std::vector<std::pair<std::string, std::string>> names = {{"linfo", kSelectInfo}};
    for (const auto& field : window_texts::kFields) names.emplace_back(field.name, field.label);
    // Captions carry "&" for the keyboard shortcut. Spoken gives the form without it, which is
    // what the accessible name must be.
    for (const auto& button : window_texts::kButtons) {
      names.emplace_back(button.name, window_texts::Spoken(button.caption));
    }
    for (const auto& [name, expected] : names) {
      QAccessibleInterface* accessible =
          QAccessible::queryAccessibleInterface(f.Child(name.c_str()));
      QVERIFY2(accessible != nullptr, name.c_str());
      QCOMPARE(accessible->text(QAccessible::Name), Q(expected));
    }
  }

  // The four "Browse..." buttons share their name; a screen reader tells them apart by the
  // description read after it, each one's tooltip. The other buttons have none.
  void TheBrowseButtonsAreDescribedByTheirTooltips() {
    // The name check is repeated so that the shared name is seen to stay the same, and the
    // description alone makes the difference. Where a button has no tooltip, the expected
    // description is empty as well.
    Fixture f;
    for (const window_texts::ButtonText& button : window_texts::kButtons) {
      QAccessibleInterface* accessible =
          QAccessible::queryAccessibleInterface(f.ButtonNamed(button.name));
      QVERIFY2(accessible != nullptr, button.name);
      QCOMPARE(accessible->text(QAccessible::Name), Q(window_texts::Spoken(button.caption)));
      QCOMPARE(accessible->text(QAccessible::Description), QString(button.tooltip));
    }
  }

  // The placeholder "No template used" reads as a hint, not as content: in the theme's disabled
  // text colour #7A7E85 while the field is disabled and while it is enabled, nothing of it
  // brighter.
  void TheCueIsMutedInBothStates() {
    Fixture f;
    const QColor disabled_text(0x7a, 0x7e, 0x85);
    // Disabled has to come first: a new window starts without a book, and OpenBook then enables
    // the field for the second round.
    for (const bool enabled : {false, true}) {
      if (enabled) f.OpenBook();
      QLineEdit* edit = f.Edit("templateedit");
      QCOMPARE(edit->isEnabled(), enabled);
      // A focused field drops its placeholder, and there would be nothing to measure.
      QVERIFY(!edit->hasFocus());
      // The field's inside, without its frame.
      const QImage image = edit->grab(edit->rect().adjusted(2, 2, -2, -2)).toImage();
      int found = 0;
      bool brighter = false;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          const QColor pixel = image.pixelColor(x, y);
          // The comparison counts as 0 or 1. One channel above the muted colour is enough to set
          // the other flag, so text in the normal, lighter colour is caught even where it is just
          // a blended edge.
          found += pixel.rgb() == disabled_text.rgb();
          brighter = brighter || pixel.red() > disabled_text.red() ||
                     pixel.green() > disabled_text.green() || pixel.blue() > disabled_text.blue();
        }
      }
      // The letters' stems in that very colour; their edges blend into the base.
      QVERIFY2(found >= 5, qPrintable(QString("enabled %1: %2 pixels").arg(enabled).arg(found)));
      QVERIFY2(!brighter, enabled ? "enabled" : "disabled");
    }
  }

  void TheFocusedFieldHasABoldLabelAndNoPlaceholder() {
    Fixture f;
    f.OpenBook();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // A field can only have the focus in the active window. Without this, the waits below could
    // run out.
    QApplication::setActiveWindow(f.window.get());
    auto* label = f.Child<QLabel>("templateeditLabel");
    QVERIFY(!label->font().bold());
    f.Edit("templateedit")->setFocus();
    // Waits in the event loop until the focus has really arrived, since label and placeholder
    // change with it.
    QTRY_VERIFY(f.Edit("templateedit")->hasFocus());
    QVERIFY(label->font().bold());
    QCOMPARE(f.Edit("templateedit")->placeholderText(), QString());
    // Leaving the field must undo both changes: its label returns to normal weight and the
    // placeholder comes back, while the title's label turns bold.
    f.Edit("ttitle")->setFocus();
    QTRY_VERIFY(f.Edit("ttitle")->hasFocus());
    QVERIFY(!label->font().bold());
    QVERIFY(f.Child<QLabel>("ttitleLabel")->font().bold());
    QCOMPARE(f.Edit("templateedit")->placeholderText(),
             QString(window_texts::kTemplatePlaceholder));
  }
};

}  // namespace lintwick::app

// Creates the QApplication and runs the slots in the order of their declaration. The include below
// brings in the meta-object code for the class, which has no header of its own.
QTEST_MAIN(lintwick::app::WindowTest)
#include "window_test.moc"
