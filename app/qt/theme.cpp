#include "app/qt/theme.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPalette>
#include <QStyleFactory>

namespace lintwick::app {

namespace {

constexpr const char* kThemeResource = ":/lintwick/carbon.qss";
// The disabled text, as the style sheet's QWidget:disabled has it.
const QColor kMuted(0x7a, 0x7e, 0x85);

// The palette behind the style sheet: widgets and dialogs that the sheet does not reach, such as
// tooltips and the file dialogs' views, take their colours from it.
QPalette CarbonPalette() {
  QPalette palette;
  const QColor face(0x2b, 0x2d, 0x30);
  const QColor base(0x1e, 0x1f, 0x22);
  const QColor text(0xe4, 0xe6, 0xea);
  const QColor accent(0x3d, 0x7e, 0xc7);
  palette.setColor(QPalette::Window, face);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, face);
  palette.setColor(QPalette::ToolTipBase, base);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, kMuted);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, face);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::white);
  palette.setColor(QPalette::Highlight, accent);
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Link, accent);
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, kMuted);
  }
  return palette;
}

}  // namespace

bool ApplyCarbonTheme(QApplication& application) {
  QFile sheet(kThemeResource);
  if (!sheet.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  // Fusion draws every control from the palette and the sheet alike on every system.
  application.setStyle(QStyleFactory::create("Fusion"));
  application.setPalette(CarbonPalette());
  application.setStyleSheet(QString::fromUtf8(sheet.readAll()));
  return true;
}

namespace {

// The style sheet gives the field a palette of its own whenever the field's state changes (enabled,
// focused): the placeholder colour is put back each time.
class MutedPlaceholder : public QObject {
 public:
  explicit MutedPlaceholder(QLineEdit& field) : QObject(&field) {
    field.installEventFilter(this);
    Apply(field);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::PaletteChange) Apply(*static_cast<QLineEdit*>(watched));
    return false;
  }

 private:
  static void Apply(QLineEdit& field) {
    QPalette palette = field.palette();
    bool changed = false;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      if (palette.color(group, QPalette::PlaceholderText) == kMuted) continue;
      palette.setColor(group, QPalette::PlaceholderText, kMuted);
      changed = true;
    }
    // Setting it changes the palette once more, to what it already is then.
    if (changed) field.setPalette(palette);
  }
};

}  // namespace

void UseMutedPlaceholder(QLineEdit& field) {
  new MutedPlaceholder(field);
}

}  // namespace lintwick::app
