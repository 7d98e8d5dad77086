// The window menu `msys` ("&Help" with F1, "About..."): on Windows at the top of the title bar's
// system menu followed by a separator; elsewhere the window's context menu.
#pragma once

class QMenu;
class QWidget;

namespace lintwick::app {

void InstallWindowMenu(QWidget& window, QMenu& msys);

}  // namespace lintwick::app
