/*
 * Builds the main window from the control and menu tables and joins it to FlintwickHandlers in
 * both directions. Clicks, menu entries and drops go to the handlers as commands or file names,
 * and the handlers act on the window through its private WindowView base. The fields_ and buttons_
 * maps, filled while the controls are created, let those calls find a widget by its enum value.
 * Creation therefore comes before layout, and both come before the handlers start.
 */
#include "app/qt/uflintwick.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QUrl>
#include <vector>

#include "app/messages.h"
#include "app/qt/qt_prompter.h"
#include "app/qt/theme.h"
#include "app/qt/window_menu.h"
#include "app/window_layout.h"

namespace lintwick::app {

namespace {

QRect Geometry(const layout::Place& place) {
  return {place.left, place.top, place.width, place.height};
}

// The names of the dropped local files, in the order the desktop gives them.
std::vector<std::string> DroppedFiles(const QMimeData& data) {
  std::vector<std::string> names;
  for (const QUrl& url : data.urls()) {
    // Web links and other addresses without a local file are skipped, so the list can be empty
    // even when the drag carries URLs.
    if (url.isLocalFile()) names.push_back(url.toLocalFile().toStdString());
  }
  return names;
}

bool CarriesFiles(const QMimeData* data) {
  return data != nullptr && !DroppedFiles(*data).empty();
}

}  // namespace

// The progress bar `prog` as the extraction reports to it.
class Tflintwick::ProgressBar : public epub::ProgressIndicator {
 public:
  explicit ProgressBar(QProgressBar& bar) : bar_(bar) {}
  // A one-item book counts from 0 to 0, which a QProgressBar draws as a busy animation: it gets
  // one step instead, done when its item is.
  void SetMaximum(int maximum) override {
    one_step_ = maximum == 0;
    // With a maximum of 0 the range becomes 0 to 1, and position 0 is then drawn as 1, a full bar.
    // With a maximum of 5 the range is 0 to 5 and positions pass through unchanged.
    bar_.setRange(0, one_step_ ? 1 : maximum);
  }
  void SetPosition(int position) override { bar_.setValue(one_step_ ? position + 1 : position); }

 private:
  QProgressBar& bar_;
  bool one_step_ = false;
};

Tflintwick::Tflintwick(Prompter* prompter, WeftpressSystem& weftpress,
                       ConversionServices services) {
  setObjectName("flintwick");
  setWindowTitle(messages::kWindowCaption);
  QFont font("Tahoma");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);  // 8 points at 96 dots per inch
  setFont(font);
  setAcceptDrops(true);
  resize(layout::kClientWidth, layout::kClientHeight);
  setMinimumSize(layout::kClientWidth, layout::kClientHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // rect() starts at 0,0, so subtracting its centre gives the top left corner that centres the
    // window. On a free area of 1920 by 1040 at 0,0, a 600 by 400 window goes to 959 - 299 = 660
    // and 519 - 199 = 320.
    move(screen->availableGeometry().center() - rect().center());
  }

  if (prompter == nullptr) {
    own_prompter_ = std::make_unique<QtPrompter>(this);
    prompter = own_prompter_.get();
  }
  CreateControls();
  // This must follow CreateControls, which sets `prog`; before that the pointer is null.
  progress_ = std::make_unique<ProgressBar>(*prog);
  // WindowView is a private base, so the conversion has to be made here, inside the class;
  // make_unique has no access to it.
  WindowView& view = *this;
  handlers_ = std::make_unique<FlintwickHandlers>(view, *prompter, weftpress, std::move(services));
  // FormCreate runs last, when the controls, the progress adapter and handlers_ itself are in
  // place for calls back into the window.
  handlers_->FormCreate();
}

Tflintwick::~Tflintwick() {
  // The override cursor belongs to the whole application and would outlast the window. The call
  // does nothing when no hourglass is set.
  SetHourglassCursor(false);
}

void Tflintwick::CreateControls() {
  // Created in tab order, which Qt follows; the instruction text takes no focus.
  QWidget* previous = nullptr;
  for (const WindowControl& control : WindowControls()) {
    QWidget* widget = CreateControl(control);
    if (control.kind == ControlKind::kInfoLabel) continue;
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  }
  CreateWindowMenu();
  // Layout looks the controls up with at(), which throws for a missing one, so it has to wait
  // until the table has been worked through.
  Layout();
}

// Each widget is created as a child of the window, which deletes it; the maps and member pointers
// only refer to it. The table's texts are tested by their first character, so an absent one must
// be "" and not null.
QWidget* Tflintwick::CreateControl(const WindowControl& control) {
  switch (control.kind) {
    case ControlKind::kButton: {
      auto* button = new QPushButton(QString::fromUtf8(control.text), this);
      button->setObjectName(control.name);
      if (*control.tooltip != '\0') {
        const QString tooltip = QString::fromUtf8(control.tooltip);
        button->setToolTip(tooltip);
        // Read after the caption, which the four "Browse..." buttons share.
        button->setAccessibleDescription(tooltip);
      }
      // The command is copied into the lambda, while handlers_ is read at the click: it does not
      // exist yet when the buttons are made.
      connect(button, &QPushButton::clicked, this,
              [this, command = control.command] { handlers_->Run(command); });
      buttons_[control.button] = button;
      return button;
    }
    case ControlKind::kField: {
      auto* edit = new LabelledEdit(control.name, QString::fromUtf8(control.text), this);
      if (*control.placeholder != '\0') {
        edit->SetUnfocusedPlaceholder(QString::fromUtf8(control.placeholder));
        UseMutedPlaceholder(*edit);
      }
      fields_[control.field] = edit;
      return edit;
    }
    case ControlKind::kProgressBar:
      prog = new QProgressBar(this);
      prog->setObjectName(control.name);
      prog->setTextVisible(false);
      return prog;
    case ControlKind::kInfoLabel:
      linfo = new QLabel(this);
      linfo->setObjectName(control.name);
      linfo->setWordWrap(true);
      linfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return linfo;
  }
  return nullptr;
}

void Tflintwick::CreateWindowMenu() {
  msys = new QMenu(this);
  msys->setObjectName("msys");
  for (const MenuEntry& entry : WindowMenu()) {
    QAction* action = msys->addAction(QString::fromUtf8(entry.text));
    action->setObjectName(entry.name);
    connect(action, &QAction::triggered, this,
            [this, command = entry.command] { handlers_->Run(command); });
    if (*entry.shortcut == '\0') continue;
    action->setShortcut(QKeySequence(QString::fromUtf8(entry.shortcut)));
    action->setShortcutContext(Qt::WindowShortcut);
    // The key works in the whole window, not only while the menu is open.
    addAction(action);
  }
  InstallWindowMenu(*this, *msys);
}

void Tflintwick::Layout() {
  // Nothing moves vertically; the fields stretch and the right-hand buttons follow the width.
  const int stretch = width() - layout::kClientWidth;
  buttons_.at(Button::Button1)->setGeometry(Geometry(layout::kButton1));
  buttons_.at(Button::Button2)->setGeometry(Geometry(layout::kButton2));
  buttons_.at(Button::Button3)->setGeometry(Geometry(layout::kButton3));
  prog->setGeometry(Geometry(layout::kProgress));
  linfo->setGeometry(Geometry(layout::kInfo));
  // The order matters: entry i takes its top from kFieldTops[i], so the two lists must change
  // together.
  const Field edits[] = {Field::ttitle, Field::tauthor, Field::fich,
                         Field::texe,   Field::tsource, Field::templateedit};
  for (std::size_t i = 0; i < std::size(edits); ++i) {
    fields_.at(edits[i])->Place({layout::kFieldLeft, layout::kFieldTops[i],
                                 layout::kFieldWidth + stretch, layout::kFieldHeight});
  }
  // These pair with kRightButtonTops by index in the same way.
  const Button right[] = {Button::bselwfp, Button::bselexe, Button::bselfold, Button::bseltemplate,
                          Button::bhelp};
  for (std::size_t i = 0; i < std::size(right); ++i) {
    buttons_.at(right[i])->setGeometry(layout::kRightButtonLeft + stretch,
                                       layout::kRightButtonTops[i], layout::kRightButtonWidth,
                                       layout::kRightButtonHeight);
  }
}

void Tflintwick::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

void Tflintwick::dragEnterEvent(QDragEnterEvent* event) {
  if (CarriesFiles(event->mimeData())) event->acceptProposedAction();
}

// The same test as on entry, so the answer does not change while the drag moves over the window.
void Tflintwick::dragMoveEvent(QDragMoveEvent* event) {
  if (CarriesFiles(event->mimeData())) event->acceptProposedAction();
}

void Tflintwick::dropEvent(QDropEvent* event) {
  if (event->mimeData() == nullptr) return;
  // The names are copied out first, so the handler does not depend on the event's data.
  const std::vector<std::string> names = DroppedFiles(*event->mimeData());
  event->acceptProposedAction();
  handlers_->JvDragDrop1Drop(names);
}

void Tflintwick::closeEvent(QCloseEvent* event) {
  // A close asked for while a conversion runs must not cut it off half-way.
  if (handlers_->Busy()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

std::string Tflintwick::FieldText(Field field) const {
  return fields_.at(field)->text().toStdString();
}

void Tflintwick::SetFieldText(Field field, const std::string& text) {
  fields_.at(field)->setText(QString::fromStdString(text));
}

void Tflintwick::SetFieldEnabled(Field field, bool enabled) {
  fields_.at(field)->setEnabled(enabled);
}

void Tflintwick::SetButtonEnabled(Button button, bool enabled) {
  buttons_.at(button)->setEnabled(enabled);
}

void Tflintwick::FocusButton(Button button) {
  // Qt gives no focus to a disabled button, so it has to be enabled beforehand.
  buttons_.at(button)->setFocus();
}

void Tflintwick::SetInfoText(const std::string& text) {
  linfo->setText(QString::fromStdString(text));
}

void Tflintwick::SetProgressVisible(bool visible) {
  prog->setVisible(visible);
}

epub::ProgressIndicator& Tflintwick::Progress() {
  return *progress_;
}

void Tflintwick::SetHourglassCursor(bool hourglass) {
  // Qt keeps override cursors on a stack. Ignoring a repeated request keeps one set matched by one
  // restore; two sets and one restore would leave the hourglass showing.
  if (hourglass == hourglass_) return;
  hourglass_ = hourglass;
  if (hourglass) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void Tflintwick::ProcessPendingEvents() {
  // Waiting events are handled inside this call, so other handlers can run before it returns.
  // During a conversion that may include a close, which closeEvent refuses while Busy() is true.
  QCoreApplication::processEvents();
}

}  // namespace lintwick::app
