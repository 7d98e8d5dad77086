// The window menu `msys` ("&Help" with F1, "About..."), shown as the window's context menu: the
// desktops Qt serves here offer no system menu that a program may extend.
#pragma once

class QMenu;
class QWidget;

namespace lintwick::app {

void InstallWindowMenu(QWidget& window, QMenu& msys);

}  // namespace lintwick::app
