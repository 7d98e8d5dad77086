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

bool PlaceLock::IsHeld(const std::string& path) {
  // A holder opened the file sharing nothing, so an opener that shares everything is refused
  // while it holds it; after a normal release the file is gone. Opened for a moment only when a
  // file is left by a holder that ended: a run that tries to take the lock in that moment finds
  // it held.
  const std::wstring wide = SystemPath(path);
  if (::GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    ::CloseHandle(handle);
    return false;
  }
  return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace lintwick::platform
