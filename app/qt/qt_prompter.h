// The prompter of the program: real Qt message boxes and file dialogs, modal to the window.
#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <memory>

#include "app/prompter.h"

namespace lintwick::app {

// The Qt box for `box`, not yet shown.
std::unique_ptr<QMessageBox> MakeQtMessageBox(const MessageBox& box, QWidget* owner);
// The Qt dialog for `chooser`, not yet shown.
std::unique_ptr<QFileDialog> MakeQtFileDialog(const FileChooser& chooser, QWidget* owner);
// The Qt name filters of a "description|pattern|..." filter.
QStringList QtNameFilters(const std::string& filter);

class QtPrompter : public Prompter {
 public:
  explicit QtPrompter(QWidget* owner) : owner_(owner) {}

  BoxAnswer Show(const MessageBox& box) override;
  bool ChooseFile(FileChooser& chooser) override;
  bool ChooseFolder(const std::string& title, std::string& folder, bool allow_new_folder) override;

 private:
  QWidget* owner_;
};

}  // namespace lintwick::app
