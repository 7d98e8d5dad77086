// Another program's hold on a file or folder, as a virus scanner or the search indexer takes one
// on a file just written: a thread that lets go after a while, or when the test is done with it.
// Windows only.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/win32/wide.h"

namespace lintwick::test {

inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class FileHolder {
 public:
  // Opens `path` for reading with `sharing` at once, and closes it after `hold` or when
  // destroyed, whichever comes first.
  FileHolder(const std::string& path, DWORD sharing, std::chrono::milliseconds hold)
      : handle_(::CreateFileW(platform::Wide(path).c_str(), GENERIC_READ, sharing, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)),
        done_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
    thread_ = std::thread([this, hold] {
      timed_out_ = ::WaitForSingleObject(done_, static_cast<DWORD>(hold.count())) == WAIT_TIMEOUT;
      ::CloseHandle(handle_);
    });
  }
  ~FileHolder() { Release(); }
  FileHolder(const FileHolder&) = delete;
  FileHolder& operator=(const FileHolder&) = delete;

  // Lets go now; whether the hold had already ended by its time.
  bool Release() {
    ::SetEvent(done_);
    if (thread_.joinable()) {
      thread_.join();
      ::CloseHandle(done_);
    }
    return timed_out_;
  }

 private:
  HANDLE handle_;
  HANDLE done_;
  std::thread thread_;
  bool timed_out_ = false;
};

}  // namespace lintwick::test
