// Off Windows there is no system menu that a program may extend: the entries are the window's
// context menu.
#include <QMenu>
#include <QWidget>

#include "app/window_menu.h"

namespace lintwick::app {

void InstallWindowMenu(QWidget& window, QMenu& msys) {
  window.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&window, &QWidget::customContextMenuRequested, &msys,
                   [&window, &msys](const QPoint& at) { msys.popup(window.mapToGlobal(at)); });
}

}  // namespace lintwick::app
