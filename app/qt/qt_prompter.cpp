/*
 * Turns the program's own descriptions of message boxes and file choosers into Qt dialogs, runs
 * them and translates the answers back. The Make functions build a dialog from a description, and
 * QtPrompter's methods run it with exec() and read the result. Each dialog has the window as its
 * parent, but a unique_ptr destroys it when the call ends, so the window does not collect old
 * dialogs.
 */
#include "app/qt/qt_prompter.h"

#include <QGuiApplication>
#include <QString>

#include "app/qt/folder_chooser.h"

namespace lintwick::app {

namespace {

QString ToQt(const std::string& text) {
  return QString::fromStdString(text);
}

QMessageBox::Icon QtIcon(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::kError:
      return QMessageBox::Critical;
    case BoxIcon::kWarning:
      return QMessageBox::Warning;
    case BoxIcon::kQuestion:
      return QMessageBox::Question;
    case BoxIcon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

// "*.*" matches every name on Windows only; elsewhere a name without a dot needs "*".
QString QtPattern(QString pattern) {
#ifndef _WIN32
  if (pattern == "*.*") return "*";
#endif
  // Qt separates patterns with spaces: "*.htm;*.html" becomes "*.htm *.html".
  return pattern.replace(';', ' ');
}

}  // namespace

QStringList QtNameFilters(const std::string& filter) {
  const QStringList parts = ToQt(filter).split('|');
  QStringList filters;
  // The parts are taken in pairs. A last part without a partner is left out, and an empty filter,
  // which splits into one empty part, gives an empty list.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    // Qt reads the patterns from the parentheses that end the description.
    if (description.endsWith(')')) {
      const qsizetype open = description.lastIndexOf('(');
      if (open >= 0) description = description.left(open).trimmed();
    }
    // For example, "Web pages (*.htm)|*.htm;*.html" gives "Web pages (*.htm *.html)": the old
    // parentheses are cut off above, so the patterns do not appear twice.
    filters << description + " (" + QtPattern(parts[i + 1]) + ")";
  }
  return filters;
}

std::unique_ptr<QMessageBox> MakeQtMessageBox(const MessageBox& box, QWidget* owner) {
  const QMessageBox::StandardButtons buttons = box.buttons == BoxButtons::kYesNo
                                                   ? QMessageBox::Yes | QMessageBox::No
                                                   : QMessageBox::StandardButtons(QMessageBox::Ok);
  QString text = ToQt(box.text);
  text.replace("\r\n", "\n");
  auto dialog =
      std::make_unique<QMessageBox>(QtIcon(box.icon), ToQt(box.caption), text, buttons, owner);
  // Messages carry file names: never read them as markup.
  dialog->setTextFormat(Qt::PlainText);
  dialog->setDefaultButton(box.buttons == BoxButtons::kYesNo ? QMessageBox::Yes : QMessageBox::Ok);
  return dialog;
}

std::unique_ptr<QFileDialog> MakeQtFileDialog(const FileChooser& chooser, QWidget* owner) {
  auto dialog = std::make_unique<QFileDialog>(owner, ToQt(chooser.title));
  dialog->setObjectName(ToQt(chooser.name));
  dialog->setWindowModality(Qt::WindowModal);
  const bool open = chooser.kind == FileChooser::Kind::kOpen;
  dialog->setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog->setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  const QStringList filters = QtNameFilters(chooser.filter);
  dialog->setNameFilters(filters);
  if (!filters.isEmpty()) dialog->selectNameFilter(filters.front());
  QString suffix = ToQt(chooser.default_extension);
  // Qt wants the bare suffix, so "*.txt" is passed on as "txt".
  if (suffix.startsWith("*.")) suffix.remove(0, 2);
  dialog->setDefaultSuffix(suffix);
  dialog->selectFile(ToQt(chooser.file_name));
  return dialog;
}

BoxAnswer QtPrompter::Show(const MessageBox& box) {
  const std::unique_ptr<QMessageBox> dialog = MakeQtMessageBox(box, owner_);
  switch (dialog->exec()) {
    case QMessageBox::Yes:
      return BoxAnswer::kYes;
    case QMessageBox::No:
      return BoxAnswer::kNo;
    default:
      break;
  }
  // Any result other than Yes or No ends here, the OK button's included. A Yes/No box then counts
  // as No, so only a real Yes confirms.
  return box.buttons == BoxButtons::kYesNo ? BoxAnswer::kNo : BoxAnswer::kOk;
}

bool QtPrompter::ChooseFile(FileChooser& chooser) {
  const std::unique_ptr<QFileDialog> dialog = MakeQtFileDialog(chooser, owner_);
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return false;
  // `file_name` serves both ways: it is the name suggested at the start and, after acceptance
  // only, the path chosen.
  chooser.file_name = dialog->selectedFiles().front().toStdString();
  return true;
}

bool QtPrompter::ChooseFolder(const std::string& title, std::string& folder,
                              bool allow_new_folder) {
  // The `app::` is needed: the bare name would find this member, which takes no owner.
  return app::ChooseFolder(title, folder, owner_, allow_new_folder);
}

}  // namespace lintwick::app
