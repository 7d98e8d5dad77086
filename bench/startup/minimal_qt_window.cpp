// The baseline of the start-up benchmark on Linux: the least a Qt Widgets program does to put a
// window on the screen. Everything lintwick does beyond this (theme, controls, finding Weftpress)
// is what the benchmark weighs.
//
//   minimal_qt_window [CAPTION]
//
// The caption comes from the command line so that the benchmark can tell this window from the
// program it is compared with; the size is that of Lintwick's window.
#include <QApplication>
#include <QString>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  QWidget window;
  window.setWindowTitle(arguments.size() > 1 ? arguments.at(1)
                                             : QStringLiteral("Minimal Qt window"));
  window.resize(656, 395);
  window.show();
  return QApplication::exec();
}
