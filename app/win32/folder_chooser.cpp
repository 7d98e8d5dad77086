/*
 * Shows the shell's folder browser while the thread's other windows are disabled. ChooseFolder
 * prepares the texts and flags, Browse sets up COM and runs the dialog, and BrowseCallback
 * preselects the start. The chosen item comes back as an identifier list, which is turned into a
 * path and then freed with the shell's allocator.
 */
#include "app/win32/folder_chooser.h"

#include <objbase.h>
#include <shlobj.h>

#include <vector>

#include "app/starting_folder.h"
#include "platform/win32/system_function.h"
#include "platform/win32/wide.h"

namespace lintwick::app {

namespace {

constexpr UINT kFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_UAHINT;  // 0x141

// Preselects the starting folder once the dialog reports that it is ready.
int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED && data != 0) {
    // TRUE says that `data` is a path string rather than an identifier list.
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
  }
  return 0;
}

// The application's other top-level windows, disabled while the browser runs and enabled again
// on every path out.
class DisabledWindows {
 public:
  DisabledWindows() {
    EnumThreadWindows(GetCurrentThreadId(), Disable, reinterpret_cast<LPARAM>(this));
  }
  ~DisabledWindows() {
    for (const HWND window : windows_) EnableWindow(window, TRUE);
  }
  DisabledWindows(const DisabledWindows&) = delete;
  DisabledWindows& operator=(const DisabledWindows&) = delete;

 private:
  static BOOL CALLBACK Disable(HWND window, LPARAM self) {
    // Only windows that are disabled here are recorded, so one that was disabled before stays so
    // afterwards.
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
      EnableWindow(window, FALSE);
      reinterpret_cast<DisabledWindows*>(self)->windows_.push_back(window);
    }
    return TRUE;
  }

  std::vector<HWND> windows_;
};

// Runs the browser with the application's other windows disabled; the window that was active is
// active again afterwards.
PIDLIST_ABSOLUTE Browse(BROWSEINFOW& info) {
  const HWND active = GetActiveWindow();
  PIDLIST_ABSOLUTE item = nullptr;
  {
    // Built before the dialog exists, so the dialog is not disabled with the rest; the block ends
    // before SetActiveWindow, so the window is enabled again by then.
    DisabledWindows disabled;
    static const auto initialize =
        platform::SystemFunction<decltype(::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    static const auto uninitialize =
        platform::SystemFunction<decltype(::CoUninitialize)>(L"ole32.dll", "CoUninitialize");
    const HRESULT com = initialize != nullptr && uninitialize != nullptr
                            ? initialize(nullptr, COINIT_APARTMENTTHREADED)
                            : E_FAIL;
    item = SHBrowseForFolderW(&info);
    // Each successful initialization needs its own CoUninitialize, including S_FALSE for a thread
    // already initialized; a failed one must not be balanced.
    if (SUCCEEDED(com)) uninitialize();
  }
  if (active != nullptr) SetActiveWindow(active);
  return item;
}

}  // namespace

bool ChooseFolder(const std::string& title, std::string& folder, HWND owner,
                  bool allow_new_folder) {
  // Both strings must outlive Browse, since `info` holds bare pointers into them.
  const std::wstring start = platform::Wide(StartingFolder(folder));
  const std::wstring wide_title = platform::Wide(title);
  IMalloc* allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator))) allocator = nullptr;

  wchar_t display_name[MAX_PATH] = {};
  BROWSEINFOW info = {};
  info.hwndOwner = owner;
  info.pszDisplayName = display_name;
  info.lpszTitle = wide_title.c_str();
  info.ulFlags = allow_new_folder ? kFlags : kFlags | BIF_NONEWFOLDERBUTTON;  // 0x341
  if (!start.empty()) {
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(start.c_str());
  }
  const PIDLIST_ABSOLUTE item = Browse(info);

  bool chosen = false;
  if (item != nullptr) {
    wchar_t path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(item, path)) {
      folder = platform::Utf8(path);
      chosen = true;
    }
    // The list is freed whether or not it had a file-system path.
    if (allocator != nullptr) allocator->Free(item);
  }
  if (allocator != nullptr) allocator->Release();
  return chosen;
}

}  // namespace lintwick::app
