// ChooseFolder on Windows: the shell's folder browser, with the application's other windows
// disabled while it runs and restored on every path.
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <QWidget>
#include <string>
#include <vector>

#include "app/folder_chooser.h"
#include "platform/unicode.h"

namespace lintwick::app {

namespace {

constexpr UINT kFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_UAHINT;  // 0x141

// wchar_t is 16 bits wide on Windows, so the code units copy one to one and a surrogate pair stays
// two units.
std::wstring Wide(const std::string& text) {
  const std::u16string utf16 = Utf8ToUtf16(text);
  return std::wstring(utf16.begin(), utf16.end());
}

std::string Narrow(const wchar_t* text) {
  const std::wstring wide(text);
  return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

// Preselects the starting folder once the dialog reports that it is ready.
int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM, LPARAM data) {
  // The data is the lParam set in ChooseFolder, a pointer to the starting path; TRUE marks it as a
  // string and not an item list.
  if (message == BFFM_INITIALIZED && data != 0) {
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
  }
  return 0;
}

struct DisabledWindows {
  DWORD thread = GetCurrentThreadId();
  std::vector<HWND> windows;
};

BOOL CALLBACK DisableOther(HWND window, LPARAM data) {
  auto* disabled = reinterpret_cast<DisabledWindows*>(data);
  // Only windows disabled here are recorded, so one that was already disabled is not enabled by
  // mistake afterwards.
  if (IsWindowVisible(window) && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    disabled->windows.push_back(window);
  }
  return TRUE;
}

}  // namespace

std::string StartingFolder(const std::string& folder) {
  // A drive root such as C:\ becomes C:, which the browser accepts as well.
  if (!folder.empty() && folder.back() == '\\') return folder.substr(0, folder.size() - 1);
  return folder;
}

bool ChooseFolder(const std::string& title, std::string& folder, QWidget* owner,
                  bool allow_new_folder) {
  // Both strings must outlive the dialog, which is given bare pointers to their characters.
  const std::wstring start = Wide(StartingFolder(folder));
  const std::wstring wide_title = Wide(title);
  IMalloc* allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator))) allocator = nullptr;

  wchar_t display_name[MAX_PATH] = {};
  BROWSEINFOW info = {};
  info.hwndOwner = owner != nullptr ? reinterpret_cast<HWND>(owner->winId()) : nullptr;
  info.pszDisplayName = display_name;
  info.lpszTitle = wide_title.c_str();
  info.ulFlags = allow_new_folder ? kFlags : kFlags | BIF_NONEWFOLDERBUTTON;  // 0x341
  if (!start.empty()) {
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(start.c_str());
  }

  const HWND active = GetActiveWindow();
  DisabledWindows disabled;
  // Runs before the dialog is created, so the dialog's own window is not among those disabled.
  EnumThreadWindows(disabled.thread, DisableOther, reinterpret_cast<LPARAM>(&disabled));
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
  // A successful CoInitializeEx, S_FALSE included, needs one matching CoUninitialize. A failed
  // one, as when the thread already uses another threading model, must have none.
  if (SUCCEEDED(com)) CoUninitialize();
  // The windows are enabled again before the earlier active one is reactivated, so that it can
  // take input.
  for (const HWND window : disabled.windows) EnableWindow(window, TRUE);
  if (active != nullptr) SetActiveWindow(active);

  bool chosen = false;
  // The item is null when the user cancels. The caller's folder is written only once a file-system
  // path is obtained, so other outcomes leave it unchanged.
  if (item != nullptr) {
    wchar_t path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(item, path)) {
      folder = Narrow(path);
      chosen = true;
    }
    if (allocator != nullptr) allocator->Free(item);
  }
  if (allocator != nullptr) allocator->Release();
  return chosen;
}

}  // namespace lintwick::app
