// Durability on Windows, where a user may flush files and folders but not a volume. Each staged
// file is written out as it is finished, without waiting for the device's cache; the one
// FlushFileBuffers of a file written after them asks the device to flush its cache, which makes
// all of that durable with it. So an operation waits for the device a handful of times, however
// many files it writes. A system without the call that writes out without waiting (before
// Windows 8, or Wine) flushes each file at the wait before the commit instead, many side by side,
// and never on the thread that writes.
#include "platform/win32/durability.h"

#include <winternl.h>

#include <algorithm>

#include "platform/platform.h"
#include "platform/win32/system_function.h"
#include "platform/win32/system_path.h"
#include "platform/write_out.h"

namespace lintwick::platform {

namespace {

constexpr ULONG kFlushNoSync = 0x2;  // FLUSH_FLAGS_NO_SYNC: data and metadata, no cache flush

using FlushBuffersFileEx = NTSTATUS NTAPI(HANDLE, ULONG, PVOID, ULONG, PIO_STATUS_BLOCK);
using StatusToError = ULONG NTAPI(NTSTATUS);

[[noreturn]] void ThrowLastError() {
  throw OsError(static_cast<int>(::GetLastError()));
}

// Closes the handle on every path out.
class OpenHandle {
 public:
  OpenHandle(const std::string& path, DWORD access, DWORD flags)
      : handle_(::CreateFileW(SystemPath(path).c_str(), access,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, flags, nullptr)) {
    if (handle_ == INVALID_HANDLE_VALUE) ThrowLastError();
  }
  ~OpenHandle() { ::CloseHandle(handle_); }
  OpenHandle(const OpenHandle&) = delete;
  OpenHandle& operator=(const OpenHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

void Flush(HANDLE handle) {
  if (!::FlushFileBuffers(handle)) ThrowLastError();
}

FlushBuffersFileEx* WriteOutCall() {
  static FlushBuffersFileEx* const flush_ex =
      SystemFunction<FlushBuffersFileEx>(L"ntdll.dll", "NtFlushBuffersFileEx");
  return flush_ex;
}

}  // namespace

bool WriteOut(HANDLE file) {
  static StatusToError* const to_error =
      SystemFunction<StatusToError>(L"ntdll.dll", "RtlNtStatusToDosError");
  FlushBuffersFileEx* const flush_ex = WriteOutCall();
  if (flush_ex == nullptr || to_error == nullptr) return true;  // flushed at the wait instead
  IO_STATUS_BLOCK status{};
  const NTSTATUS result = flush_ex(file, kFlushNoSync, nullptr, 0, &status);
  if (result >= 0) return true;
  ::SetLastError(to_error(result));
  return false;
}

void WaitForWriteOutOf(const std::string& path) {
  if (WriteOutCall() == nullptr) {
    const OpenHandle file(path, GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL);
    Flush(file.get());
    return;
  }
  // Written out when it was finished: only that it is still there is left to see.
  if (::GetFileAttributesW(SystemPath(path).c_str()) == INVALID_FILE_ATTRIBUTES) {
    ThrowLastError();
  }
}

void FlushFile(const std::string& path) {
  const OpenHandle file(path, GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL);
  Flush(file.get());
}

void FlushFolder(const std::string& path) {
  const OpenHandle folder(path, GENERIC_WRITE, FILE_FLAG_BACKUP_SEMANTICS);
  Flush(folder.get());
}

void AppendDurably(const std::string& path, std::string_view bytes) {
  const OpenHandle file(path, FILE_APPEND_DATA, FILE_ATTRIBUTE_NORMAL);
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!::WriteFile(file.get(), bytes.data(), piece, &written, nullptr)) ThrowLastError();
    bytes.remove_prefix(written);
  }
  Flush(file.get());
}

bool IsNotFound(const OsError& error) {
  return error.code() == ERROR_FILE_NOT_FOUND || error.code() == ERROR_PATH_NOT_FOUND;
}

}  // namespace lintwick::platform
