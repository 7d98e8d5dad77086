/*
 * Runs Qt's dialog in directory mode and sends the path through StartingFolder both on the way in
 * and on the way out, so the caller's text keeps one form. `folder` is assigned only after the
 * last check has passed.
 */
#include <QDir>
#include <QFileDialog>

#include "app/qt/folder_chooser.h"

#include "app/starting_folder.h"

namespace lintwick::app {

bool ChooseFolder(const std::string& title, std::string& folder, QWidget* owner,
                  bool allow_new_folder) {
  QFileDialog dialog(owner, QString::fromStdString(title));
  dialog.setObjectName("ChooseFolder");
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // A read-only dialog offers no button for making a folder.
  dialog.setOption(QFileDialog::ReadOnly, !allow_new_folder);
  const std::string start = StartingFolder(folder);
  if (!start.empty()) dialog.setDirectory(QString::fromStdString(start));
  // The selection is tested as well as the answer, because front() below needs at least one entry.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QString chosen = QDir::toNativeSeparators(dialog.selectedFiles().front());
  if (chosen.isEmpty()) return false;
  folder = StartingFolder(chosen.toStdString());
  return true;
}

}  // namespace lintwick::app
