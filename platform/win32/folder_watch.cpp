// A folder followed by its volume and file index, which stay with it wherever its name goes.
// The handle shares everything, so that the folder's own rename (a staged folder given its
// name) is not refused.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/file_identity.h"
#include "platform/win32/system_path.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {

namespace {

class Win32FolderWatch final : public FolderWatch {
 public:
  Win32FolderWatch(HANDLE handle, FileIdentity identity) : handle_(handle), identity_(identity) {}
  Win32FolderWatch(const Win32FolderWatch&) = delete;
  Win32FolderWatch& operator=(const Win32FolderWatch&) = delete;
  ~Win32FolderWatch() override { ::CloseHandle(handle_); }

  // Against the identity taken when the folder was opened: Wine answers for a handle by the
  // name it was opened with, which a rename leaves behind.
  bool IsAt(const std::string& path) const override { return identity_ == IdentityOf(path); }

  std::optional<std::string> CurrentPath() const override {
    std::wstring path(32768, L'\0');
    const DWORD length =
        ::GetFinalPathNameByHandleW(handle_, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0 || length >= path.size()) return std::nullopt;
    path.resize(length);
    // The answer comes in the extended form: "\\?\C:\..." or "\\?\UNC\server\...".
    if (path.starts_with(L"\\\\?\\UNC\\")) {
      path.replace(0, 8, L"\\\\");
    } else if (path.starts_with(L"\\\\?\\")) {
      path.erase(0, 4);
    }
    return Utf8(path);
  }

 private:
  HANDLE handle_;
  FileIdentity identity_;
};

}  // namespace

std::unique_ptr<FolderWatch> FolderWatch::Open(const std::string& path) {
  const HANDLE handle = ::CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    throw OsError(static_cast<int>(code));
  }
  const std::optional<FileIdentity> identity = IdentityOf(handle);
  if (!identity) {
    const DWORD code = ::GetLastError();
    ::CloseHandle(handle);
    throw OsError(static_cast<int>(code));
  }
  return std::make_unique<Win32FolderWatch>(handle, *identity);
}

}  // namespace lintwick::platform
