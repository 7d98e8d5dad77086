/*
 * Makes a context-menu request on the window open the given menu at that point. The connection
 * ends when either object is destroyed, so the lambda's references stay valid.
 */
#include <QMenu>
#include <QWidget>

#include "app/qt/window_menu.h"

namespace lintwick::app {

void InstallWindowMenu(QWidget& window, QMenu& msys) {
  window.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&window, &QWidget::customContextMenuRequested, &msys,
                   [&window, &msys](const QPoint& at) { msys.popup(window.mapToGlobal(at)); });
}

}  // namespace lintwick::app
