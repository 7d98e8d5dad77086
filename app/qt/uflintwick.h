// Tflintwick: Lintwick's one window. It lays out the controls and hands every event to
// FlintwickHandlers, which holds the behaviour.
#pragma once

#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <map>
#include <memory>

#include "app/flintwick_handlers.h"
#include "app/qt/labelled_edit.h"
#include "app/window_controls.h"
#include "app/window_view.h"

namespace lintwick::app {

class Tflintwick : public QWidget, private WindowView {
 public:
  // `prompter` shows the boxes and dialogs; null for the real ones, owned by the window. Runs
  // FormCreate before returning, so a warning of the Weftpress check comes before the window shows.
  Tflintwick(Prompter* prompter, WeftpressSystem& weftpress, ConversionServices services);
  ~Tflintwick() override;

  FlintwickHandlers& handlers() { return *handlers_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class ProgressBar;

  // The controls of the table, each wired to its command, and the window menu.
  void CreateControls();
  QWidget* CreateControl(const WindowControl& control);
  void CreateWindowMenu();
  // Places the controls that follow the window's width.
  void Layout();

  // WindowView
  std::string FieldText(Field field) const override;
  void SetFieldText(Field field, const std::string& text) override;
  void SetFieldEnabled(Field field, bool enabled) override;
  void SetButtonEnabled(Button button, bool enabled) override;
  void FocusButton(Button button) override;
  void SetInfoText(const std::string& text) override;
  void SetProgressVisible(bool visible) override;
  epub::ProgressIndicator& Progress() override;
  void SetHourglassCursor(bool hourglass) override;
  void ProcessPendingEvents() override;

  std::unique_ptr<Prompter> own_prompter_;
  std::unique_ptr<FlintwickHandlers> handlers_;
  std::unique_ptr<ProgressBar> progress_;
  bool hourglass_ = false;

  QProgressBar* prog = nullptr;
  QLabel* linfo = nullptr;
  QMenu* msys = nullptr;

  std::map<Field, LabelledEdit*> fields_;
  std::map<Button, QPushButton*> buttons_;
};

}  // namespace lintwick::app
