// On Windows the entries of `msys` go to the top of the window's system menu, followed by a
// separator; choosing one there triggers the same action.
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>
#include <utility>
#include <vector>

#include "app/window_menu.h"

namespace lintwick::app {

namespace {

// System menu commands below 0xF000 are free for the program; the low four bits are the system's.
constexpr UINT kFirstCommand = 0x0100;
constexpr UINT kCommandStep = 0x0010;

class SystemMenuCommands : public QAbstractNativeEventFilter {
 public:
  SystemMenuCommands(HWND window, std::vector<QAction*> actions)
      : window_(window), actions_(std::move(actions)) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "windows_generic_MSG") return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->hwnd != window_ || msg->message != WM_SYSCOMMAND) return false;
    const UINT command = static_cast<UINT>(msg->wParam) & 0xFFF0;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
      if (command == kFirstCommand + i * kCommandStep) {
        actions_[i]->trigger();
        return true;
      }
    }
    return false;
  }

 private:
  HWND window_;
  std::vector<QAction*> actions_;
};

std::wstring MenuText(const QAction& action) {
  QString text = action.text();
  if (!action.shortcut().isEmpty()) text += '\t' + action.shortcut().toString();
  return text.toStdWString();
}

}  // namespace

void InstallWindowMenu(QWidget& window, QMenu& msys) {
  const HWND handle = reinterpret_cast<HWND>(window.winId());
  HMENU menu = GetSystemMenu(handle, FALSE);
  std::vector<QAction*> actions;
  UINT position = 0;
  for (QAction* action : msys.actions()) {
    if (action->isSeparator()) continue;
    const UINT command = kFirstCommand + static_cast<UINT>(actions.size()) * kCommandStep;
    InsertMenuW(menu, position++, MF_BYPOSITION | MF_STRING, command, MenuText(*action).c_str());
    actions.push_back(action);
  }
  InsertMenuW(menu, position, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  // Lives as long as the application, as the window does.
  QCoreApplication::instance()->installNativeEventFilter(
      new SystemMenuCommands(handle, std::move(actions)));
}

}  // namespace lintwick::app
