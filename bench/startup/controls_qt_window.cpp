// A second baseline of the start-up benchmark on Linux: the bare Qt window with the controls of
// Lintwick's window in their places, plain (the default style, font and colours, no handlers).
// Against it, the benchmark weighs what lintwick does beyond the toolkit's own cost of the same
// controls: its theme, its fields' labels and the start-up Weftpress check.
//
//   controls_qt_window [CAPTION]
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "app/window_layout.h"

namespace {

namespace layout = lintwick::app::layout;

QRect Geometry(const layout::Place& at) {
  return {at.left, at.top, at.width, at.height};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  QWidget window;
  window.setWindowTitle(arguments.size() > 1 ? arguments.at(1)
                                             : QStringLiteral("Qt window with controls"));
  window.resize(layout::kClientWidth, layout::kClientHeight);
  (new QPushButton("1) Open epub...", &window))->setGeometry(Geometry(layout::kButton1));
  (new QPushButton("2) Convert", &window))->setGeometry(Geometry(layout::kButton2));
  (new QPushButton("3) Open Project", &window))->setGeometry(Geometry(layout::kButton3));
  for (const int top : layout::kFieldTops) {
    (new QLabel("Field:", &window))->setGeometry(layout::kFieldLeft, top - 16, 160, 13);
    (new QLineEdit(&window))
        ->setGeometry(layout::kFieldLeft, top, layout::kFieldWidth, layout::kFieldHeight);
  }
  // Four "Browse..." buttons, then "&Help".
  for (std::size_t i = 0; i < std::size(layout::kRightButtonTops); ++i) {
    (new QPushButton(i < 4 ? "Browse..." : "&Help", &window))
        ->setGeometry(layout::kRightButtonLeft, layout::kRightButtonTops[i],
                      layout::kRightButtonWidth, layout::kRightButtonHeight);
  }
  auto* progress = new QProgressBar(&window);
  progress->setGeometry(Geometry(layout::kProgress));
  progress->hide();
  auto* info = new QLabel("Select the ebook in EPUB format that you want to convert:", &window);
  info->setGeometry(Geometry(layout::kInfo));
  info->setWordWrap(true);
  window.show();
  return QApplication::exec();
}
