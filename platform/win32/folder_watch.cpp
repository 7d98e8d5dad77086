// A folder followed by its volume and file index, which stay with it wherever its name goes.
// The handle shares everything, so that the folder's own rename (a staged folder given its
// name) is not refused.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {

namespace {

HANDLE OpenFolder(const std::string& path) {
  return ::CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool Identity(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
  return ::GetFileInformationByHandle(handle, &info) != 0;
}

class Win32FolderWatch final : public FolderWatch {
 public:
  explicit Win32FolderWatch(HANDLE handle) : handle_(handle) {}
  Win32FolderWatch(const Win32FolderWatch&) = delete;
  Win32FolderWatch& operator=(const Win32FolderWatch&) = delete;
  ~Win32FolderWatch() override { ::CloseHandle(handle_); }

  bool IsAt(const std::string& path) const override {
    const HANDLE there = OpenFolder(path);
    if (there == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION mine{};
    BY_HANDLE_FILE_INFORMATION theirs{};
    const bool same = Identity(handle_, mine) && Identity(there, theirs) &&
                      mine.dwVolumeSerialNumber == theirs.dwVolumeSerialNumber &&
                      mine.nFileIndexHigh == theirs.nFileIndexHigh &&
                      mine.nFileIndexLow == theirs.nFileIndexLow;
    ::CloseHandle(there);
    return same;
  }

 private:
  HANDLE handle_;
};

}  // namespace

std::unique_ptr<FolderWatch> FolderWatch::Open(const std::string& path) {
  const HANDLE handle = OpenFolder(path);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    throw OsError(static_cast<int>(code), SystemErrorText(static_cast<int>(code)));
  }
  return std::make_unique<Win32FolderWatch>(handle);
}

}  // namespace lintwick::platform
