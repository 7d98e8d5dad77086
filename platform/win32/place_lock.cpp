// A place's lock: its file opened without sharing, which the system closes with the process
// however it ends. Released normally, the file is removed once closed; a holder that opened it
// in that moment keeps it, and removes it in its turn.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/system_path.h"

namespace lintwick::platform {

namespace {

class Win32PlaceLock final : public PlaceLock {
 public:
  Win32PlaceLock(HANDLE handle, std::wstring path) : handle_(handle), path_(std::move(path)) {}
  Win32PlaceLock(const Win32PlaceLock&) = delete;
  Win32PlaceLock& operator=(const Win32PlaceLock&) = delete;
  ~Win32PlaceLock() override {
    ::CloseHandle(handle_);
    ::DeleteFileW(path_.c_str());
  }

 private:
  HANDLE handle_;
  std::wstring path_;
};

}  // namespace

std::unique_ptr<PlaceLock> PlaceLock::TryTake(const std::string& path) {
  std::wstring wide = SystemPath(path);
  const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE)
    return std::make_unique<Win32PlaceLock>(handle, std::move(wide));
  const DWORD code = ::GetLastError();
  if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return nullptr;
  throw OsError(static_cast<int>(code));
}

}  // namespace lintwick::platform
