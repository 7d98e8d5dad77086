// A user of the system's dialogs and boxes, for tests that show the real ones: a timer of the test
// finds the dialog of this thread that is showing and acts on it as a user would. The dialog's own
// message loop runs the timer.
#pragma once

#include "app/win32/windows_api.h"

#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace lintwick::app::test {

inline std::wstring DialogText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

// The child window of `dialog` that shows `text`, if any.
inline HWND ChildWithText(HWND dialog, const std::wstring& text) {
  struct Search {
    std::wstring text;
    HWND found = nullptr;
  } search{text};
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        if (DialogText(child) != search->text) return TRUE;
        search->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class DialogRobot {
 public:
  // Acts on a dialog; true when done with it, false to be asked again at the next tick.
  using Act = std::function<bool(HWND dialog)>;

  // One act for each dialog that shows, in order.
  explicit DialogRobot(std::deque<Act> acts) : acts_(std::move(acts)) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 50, Tick);
  }
  explicit DialogRobot(Act act) : DialogRobot(std::deque<Act>{std::move(act)}) {}
  ~DialogRobot() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  DialogRobot(const DialogRobot&) = delete;
  DialogRobot& operator=(const DialogRobot&) = delete;

  // Every act done.
  bool acted() const { return acts_.empty(); }
  // Closes the dialog with a button, as a click on it does.
  static Act Press(int button) {
    return [button](HWND dialog) { return PostMessageW(dialog, WM_COMMAND, button, 0) != 0; };
  }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    DialogRobot* robot = current_;
    if (robot == nullptr || robot->acts_.empty()) return;
    HWND dialog = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
          wchar_t name[16] = {};
          GetClassNameW(window, name, 16);
          if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
          *reinterpret_cast<HWND*>(found) = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&dialog));
    // A dialog just closed by the last act may still be there for a moment.
    if (dialog == nullptr || dialog == robot->closed_) return;
    bool done = robot->acts_.front()(dialog);
    // A dialog that never gets where the act waits for is cancelled, so that the test fails
    // instead of waiting for ever.
    if (!done && ++robot->ticks_ > kPatienceTicks) {
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      done = true;
    }
    if (!done) return;
    robot->acts_.pop_front();
    robot->closed_ = dialog;
    robot->ticks_ = 0;
  }

  static constexpr int kPatienceTicks = 200;  // ten seconds
  static inline DialogRobot* current_ = nullptr;
  std::deque<Act> acts_;
  HWND closed_ = nullptr;
  UINT_PTR timer_ = 0;
  int ticks_ = 0;
};

}  // namespace lintwick::app::test
