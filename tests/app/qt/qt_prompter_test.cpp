// The real dialogs of the program, built but not shown: their captions, icons, buttons, filters
// and preselected names; the folder chooser's starting folder; the theme from the resources.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QtTest>

#include "app/file_chooser.h"
#include "app/message_box.h"
#include "app/qt/folder_chooser.h"
#include "app/qt/qt_prompter.h"
#include "app/qt/theme.h"

namespace lintwick::app {

// Qt Test runs the private slots one after another. They turn the program's own box and chooser
// descriptions into Qt dialogs and read the properties back, so nothing here waits for a user.
class QtPrompterTest : public QObject {
  Q_OBJECT

 private slots:
  void TheErrorBox() {
    const auto box = MakeQtMessageBox(ErrorBox("Invalid ePUB format"), nullptr);
    QCOMPARE(box->windowTitle(), QString("Lintwick"));
    QCOMPARE(box->text(), QString("Invalid ePUB format."));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    // Qt would otherwise guess the format from the text, and a message with something like a tag
    // in it could be rendered as markup.
    QCOMPARE(box->textFormat(), Qt::PlainText);
  }

  void ThePlainAndFatalBoxes() {
    // The descriptions use CR LF line ends; the Qt box must receive plain LF.
    const auto plain = MakeQtMessageBox(PlainBox("line one\r\nline two"), nullptr);
    QCOMPARE(plain->icon(), QMessageBox::NoIcon);
    QCOMPARE(plain->text(), QString("line one\nline two"));
    const auto fatal = MakeQtMessageBox(FatalErrorBox("<b>not markup</b>"), nullptr);
    QCOMPARE(fatal->windowTitle(), QString("Fatal Error"));
    QCOMPARE(fatal->icon(), QMessageBox::Critical);
    QCOMPARE(fatal->textFormat(), Qt::PlainText);
  }

  void TheQuestionAndWarningBoxes() {
    const auto question = MakeQtMessageBox(QuestionBox("User Confirmation", "Update?"), nullptr);
    QCOMPARE(question->windowTitle(), QString("User Confirmation"));
    QCOMPARE(question->icon(), QMessageBox::Question);
    QCOMPARE(question->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    // button() returns the box's own button object, so this compares pointers: Enter answers Yes.
    QCOMPARE(question->defaultButton(), question->button(QMessageBox::Yes));
    const auto warning = MakeQtMessageBox(WarningBox("Missing Weftpress", "x"), nullptr);
    QCOMPARE(warning->icon(), QMessageBox::Warning);
    QCOMPARE(warning->standardButtons(), QMessageBox::Yes | QMessageBox::No);
  }

  // A filter string alternates captions and patterns, divided by bars. Each pair becomes one Qt
  // filter with the patterns in brackets: semicolons turn into spaces, and "*.*" becomes "*",
  // which also matches names without a dot. An empty string gives an empty list.
  void TheFiltersOfTheChoosers() {
    QCOMPARE(QtNameFilters("Ebook Files (*.epub)|*.epub|All Files (*.*)|*.*"),
             QStringList({"Ebook Files (*.epub)", "All Files (*)"}));
    QCOMPARE(QtNameFilters("Pages|*.htm;*.html"), QStringList({"Pages (*.htm *.html)"}));
    QCOMPARE(QtNameFilters(""), QStringList());
  }

  void TheOpenDialog() {
    const auto dialog = MakeQtFileDialog(MakeOepub(), nullptr);
    QCOMPARE(dialog->objectName(), QString("oepub"));
    QCOMPARE(dialog->windowTitle(), QString("Open EPUB Ebook File"));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(dialog->selectedNameFilter(), QString("Ebook Files (*.epub)"));
    // Qt appends this suffix to a typed name that has none.
    QCOMPARE(dialog->defaultSuffix(), QString("epub"));
  }

  void TheSaveDialogsAskBeforeOverwriting() {
    for (const FileChooser& chooser : {MakeSwfp(), MakeSpack()}) {
      const auto dialog = MakeQtFileDialog(chooser, nullptr);
      QCOMPARE(dialog->windowTitle(), QString::fromStdString(chooser.title));
      QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
      // AnyFile lets the user name a file that does not exist yet. The overwrite question remains
      // Qt's, as long as DontConfirmOverwrite is off.
      QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
      QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
    }
  }

  void TheRememberedNameIsPreselected() {
    // The file has to exist on disk for this test: it is created here and removed with the
    // temporary folder.
    QTemporaryDir folder;
    QFile file(folder.filePath("Moby.wfpx"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    FileChooser chooser = MakeOwfp();
    chooser.file_name = folder.filePath("Moby.wfpx").toStdString();
    auto dialog = MakeQtFileDialog(chooser, nullptr);
    // Qt's own dialog, not the platform's, then answers for the folder and the selection without
    // being shown.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The remembered full path is split: its folder becomes the dialog's folder and its file the
    // selection.
    QCOMPARE(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
    QCOMPARE(dialog->selectedFiles(), QStringList({folder.filePath("Moby.wfpx")}));
  }

  void TheThemeComesFromTheResources() {
    QVERIFY(ApplyCarbonTheme(*qApp));
    QVERIFY(qApp->styleSheet().contains("#f9f9f9"));
    // Lightness runs from 0 to 255. The two bounds ask for a dark window with light text, more
    // than 100 steps apart, without fixing the exact shades.
    QVERIFY(qApp->palette().color(QPalette::Window).lightness() < 80);
    QVERIFY(qApp->palette().color(QPalette::WindowText).lightness() > 180);
  }
};

}  // namespace lintwick::app

// The macro supplies main() with a QApplication, which widgets need. The moc output is included
// below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(lintwick::app::QtPrompterTest)
#include "qt_prompter_test.moc"
