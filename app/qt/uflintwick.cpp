#include "app/qt/uflintwick.h"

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

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption,
                        const QRect& geometry, const char* tooltip = nullptr) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  if (tooltip != nullptr) button->setToolTip(QString::fromUtf8(tooltip));
  return button;
}

// The names of the dropped local files, in the order the desktop gives them.
std::vector<std::string> DroppedFiles(const QMimeData& data) {
  std::vector<std::string> names;
  for (const QUrl& url : data.urls()) {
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
    move(screen->availableGeometry().center() - rect().center());
  }

  if (prompter == nullptr) {
    own_prompter_ = std::make_unique<QtPrompter>(this);
    prompter = own_prompter_.get();
  }
  CreateControls();
  progress_ = std::make_unique<ProgressBar>(*prog);
  WindowView& view = *this;
  handlers_ = std::make_unique<FlintwickHandlers>(view, *prompter, weftpress, std::move(services));
  ConnectHandlers();
  handlers_->FormCreate();
}

Tflintwick::~Tflintwick() {
  SetHourglassCursor(false);
}

void Tflintwick::CreateControls() {
  // Created in tab order, which Qt follows.
  Button1 = MakeButton(this, "Button1", "1) Open epub...", Geometry(layout::kButton1));
  Button2 = MakeButton(this, "Button2", "2) Convert", Geometry(layout::kButton2));
  Button3 = MakeButton(this, "Button3", "3) Open Project", Geometry(layout::kButton3));
  ttitle = new LabelledEdit("ttitle", "Ebook Title:", this);
  tauthor = new LabelledEdit("tauthor", "Ebook Author:", this);
  fich = new LabelledEdit("fich", "Output Project File (.WFPX):", this);
  texe = new LabelledEdit("texe", "Output .EXE file:", this);
  tsource = new LabelledEdit("tsource", "Path to the source folder:", this);
  templateedit = new LabelledEdit("templateedit", "Template WFPX file (optional)", this);
  templateedit->SetUnfocusedPlaceholder("No template used");
  UseMutedPlaceholder(*templateedit);
  bselwfp = MakeButton(this, "bselwfp", "Browse...", {},
                       "Select where you want to place your WFPX file.");
  bselexe = MakeButton(this, "bselexe", "Browse...", {},
                       "Select where you want to place your publication file.");
  bselfold = MakeButton(this, "bselfold", "Browse...", {},
                        "Select where you want to place extracted files.");
  bseltemplate = MakeButton(this, "bseltemplate", "Browse...", {}, "Select an existing template");
  prog = new QProgressBar(this);
  prog->setObjectName("prog");
  prog->setGeometry(Geometry(layout::kProgress));
  prog->setTextVisible(false);
  bhelp = MakeButton(this, "bhelp", "&Help", {});
  linfo = new QLabel(this);
  linfo->setObjectName("linfo");
  linfo->setGeometry(Geometry(layout::kInfo));
  linfo->setWordWrap(true);
  linfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  QWidget* order[] = {Button1,      Button2, Button3, ttitle,   tauthor,      fich, texe, tsource,
                      templateedit, bselwfp, bselexe, bselfold, bseltemplate, prog, bhelp};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  msys = new QMenu(this);
  msys->setObjectName("msys");
  Help1 = msys->addAction("&Help");
  Help1->setObjectName("Help1");
  Help1->setShortcut(QKeySequence(Qt::Key_F1));
  Help1->setShortcutContext(Qt::WindowShortcut);
  About1 = msys->addAction("About...");
  About1->setObjectName("About1");
  // F1 works in the whole window, not only while the menu is open.
  addAction(Help1);
  InstallWindowMenu(*this, *msys);

  fields_ = {{Field::ttitle, ttitle},   {Field::tauthor, tauthor},
             {Field::fich, fich},       {Field::texe, texe},
             {Field::tsource, tsource}, {Field::templateedit, templateedit}};
  buttons_ = {{Button::Button1, Button1},           {Button::Button2, Button2},
              {Button::Button3, Button3},           {Button::bselwfp, bselwfp},
              {Button::bselexe, bselexe},           {Button::bselfold, bselfold},
              {Button::bseltemplate, bseltemplate}, {Button::bhelp, bhelp}};
  Layout();
}

void Tflintwick::ConnectHandlers() {
  FlintwickHandlers& handlers = *handlers_;
  const auto on_click = [this, &handlers](QPushButton* button,
                                          void (FlintwickHandlers::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [&handlers, handler] { handlers.Guarded([&] { (handlers.*handler)(); }); });
  };
  on_click(Button1, &FlintwickHandlers::Button1Click);
  on_click(Button2, &FlintwickHandlers::Button2Click);
  on_click(Button3, &FlintwickHandlers::Button3Click);
  on_click(bselwfp, &FlintwickHandlers::bselwfpClick);
  on_click(bselexe, &FlintwickHandlers::bselexeClick);
  on_click(bselfold, &FlintwickHandlers::bselfoldClick);
  on_click(bseltemplate, &FlintwickHandlers::bseltemplateClick);
  on_click(bhelp, &FlintwickHandlers::Help1Click);
  connect(Help1, &QAction::triggered, this,
          [&handlers] { handlers.Guarded([&] { handlers.Help1Click(); }); });
  connect(About1, &QAction::triggered, this,
          [&handlers] { handlers.Guarded([&] { handlers.About1Click(); }); });
}

void Tflintwick::Layout() {
  // Nothing moves vertically; the fields stretch and the right-hand buttons follow the width.
  const int stretch = width() - layout::kClientWidth;
  LabelledEdit* edits[] = {ttitle, tauthor, fich, texe, tsource, templateedit};
  for (std::size_t i = 0; i < std::size(edits); ++i) {
    edits[i]->Place({layout::kFieldLeft, layout::kFieldTops[i], layout::kFieldWidth + stretch,
                     layout::kFieldHeight});
  }
  QPushButton* right[] = {bselwfp, bselexe, bselfold, bseltemplate, bhelp};
  for (std::size_t i = 0; i < std::size(right); ++i) {
    right[i]->setGeometry(layout::kRightButtonLeft + stretch, layout::kRightButtonTops[i],
                          layout::kRightButtonWidth, layout::kRightButtonHeight);
  }
}

void Tflintwick::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

void Tflintwick::dragEnterEvent(QDragEnterEvent* event) {
  if (CarriesFiles(event->mimeData())) event->acceptProposedAction();
}

void Tflintwick::dragMoveEvent(QDragMoveEvent* event) {
  if (CarriesFiles(event->mimeData())) event->acceptProposedAction();
}

void Tflintwick::dropEvent(QDropEvent* event) {
  if (event->mimeData() == nullptr) return;
  const std::vector<std::string> names = DroppedFiles(*event->mimeData());
  event->acceptProposedAction();
  handlers_->Guarded([&] { handlers_->JvDragDrop1Drop(names); });
}

void Tflintwick::closeEvent(QCloseEvent* event) {
  // A close asked for while a conversion runs must not cut it off half-way.
  if (hourglass_) {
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
  if (hourglass == hourglass_) return;
  hourglass_ = hourglass;
  if (hourglass) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void Tflintwick::ProcessPendingEvents() {
  QCoreApplication::processEvents();
}

}  // namespace lintwick::app
