#include "platform/win32/held_retry.h"

#include <algorithm>

namespace lintwick::platform {

namespace {

// How long a failure waits for the other program in all, and its pauses: short at first, for a
// scanner that is done in a few milliseconds.
constexpr ULONGLONG kPatienceMs = 1000;
constexpr DWORD kFirstPauseMs = 10;
constexpr DWORD kLongestPauseMs = 100;

// Whether opening the file for deletion with `sharing` meets a sharing violation.
bool OpenForDeletionRefused(const std::wstring& path, DWORD sharing) {
  const HANDLE probe = ::CreateFileW(path.c_str(), DELETE, sharing, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION;
  ::CloseHandle(probe);
  return false;
}

}  // namespace

DWORD RetryWhileHeld(const std::function<DWORD()>& attempt) {
  const ULONGLONG start = ::GetTickCount64();
  DWORD pause = kFirstPauseMs;
  for (;;) {
    const DWORD error = attempt();
    if (error != ERROR_SHARING_VIOLATION) return error;
    const ULONGLONG waited = ::GetTickCount64() - start;
    if (waited >= kPatienceMs) return error;
    ::Sleep(static_cast<DWORD>(std::min<ULONGLONG>(pause, kPatienceMs - waited)));
    pause = std::min(pause * 2, kLongestPauseMs);
  }
}

bool HeldAgainstDeletion(const std::wstring& path) {
  return OpenForDeletionRefused(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
}

bool OpenElsewhere(const std::wstring& path) {
  return OpenForDeletionRefused(path, 0);
}

}  // namespace lintwick::platform
