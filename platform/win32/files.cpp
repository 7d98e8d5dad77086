// Files through the Win32 API. A held file is opened for reading with share mode 0, so that the
// system refuses every other opener, writers included, until it is released. Every path reaches
// the system through SystemPath; renames and deletes wait for a file held for a moment.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/durability.h"
#include "platform/win32/file_identity.h"
#include "platform/win32/held_retry.h"
#include "platform/win32/system_path.h"

namespace lintwick::platform {

namespace {

[[noreturn]] void ThrowError(DWORD code) {
  throw OsError(static_cast<int>(code));
}

[[noreturn]] void ThrowLastError() {
  ThrowError(::GetLastError());
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    const bool closed = !valid() || ::CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

class Win32HeldFile final : public HeldFile {
 public:
  explicit Win32HeldFile(HANDLE handle) : handle_(handle) {}

  std::uint64_t Size() const override {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle_.get(), &size)) ThrowLastError();
    return static_cast<std::uint64_t>(size.QuadPart);
  }

  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t length) const override {
    std::size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < length) {
      const std::uint64_t at = offset + done;
      OVERLAPPED position{};
      position.Offset = static_cast<DWORD>(at);
      position.OffsetHigh = static_cast<DWORD>(at >> 32);
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(length - done, 1u << 30));
      DWORD got = 0;
      if (!::ReadFile(handle_.get(), out + done, want, &got, &position)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_HANDLE_EOF) break;
        ThrowError(error);
      }
      if (got == 0) break;
      done += got;
    }
    return done;
  }

  bool IsSameFile(const std::string& path) const override {
    const std::optional<FileIdentity> mine = IdentityOf(handle_.get());
    return mine && mine == IdentityOf(path);
  }

 private:
  Handle handle_;
};

HANDLE CreateNew(const std::wstring& path) {
  return ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// Throws a sharing violation when another opener holds the file at `path` against deletion
// after waiting for it as a rename would: the book being converted is held so, and its own
// project must never replace it.
void WaitUntilReplaceable(const std::wstring& path) {
  const DWORD error = RetryWhileHeld(
      [&] { return HeldAgainstDeletion(path) ? ERROR_SHARING_VIOLATION : ERROR_SUCCESS; });
  if (error != ERROR_SUCCESS) ThrowError(error);
}

// Renames `from` over the file `to`. A rename over a file that another program has open fails
// with ERROR_ACCESS_DENIED, as one over a read-only file or one whose deletion is pending does:
// the file itself tells which it was.
DWORD MoveOver(const std::wstring& from, const std::wstring& to) {
  return RetryWhileHeld([&] {
    const DWORD error = ErrorOf(::MoveFileExW(from.c_str(), to.c_str(),
                                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    return error == ERROR_ACCESS_DENIED && OpenElsewhere(to)
               ? static_cast<DWORD>(ERROR_SHARING_VIOLATION)
               : error;
  });
}

void WriteAll(HANDLE handle, const void* data, std::size_t length) {
  const auto* in = static_cast<const char*>(data);
  while (length > 0) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30));
    DWORD put = 0;
    if (!::WriteFile(handle, in, want, &put, nullptr)) ThrowLastError();
    in += put;
    length -= put;
  }
}

class Win32StagingFile final : public StagingFile {
 public:
  explicit Win32StagingFile(HANDLE handle) : handle_(handle) {}

  void Write(const void* data, std::size_t length) override {
    WriteAll(handle_.get(), data, length);
  }

  void Finish() override {
    if (!handle_.valid()) return;
    const bool written_out = WriteOut(handle_.get());
    const DWORD error = written_out ? ERROR_SUCCESS : ::GetLastError();
    if (!handle_.Close()) ThrowLastError();
    if (!written_out) ThrowError(error);
  }

 private:
  Handle handle_;
};

}  // namespace

std::unique_ptr<HeldFile> HeldFile::Open(const std::string& path, Sharing sharing) {
  const DWORD share_mode = sharing == Sharing::kNone ? 0 : FILE_SHARE_READ;
  const HANDLE handle = ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ, share_mode, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError();
  return std::make_unique<Win32HeldFile>(handle);
}

std::unique_ptr<StagingFile> StagingFile::Create(const std::string& path, bool* existed) {
  const std::wstring system_path = SystemPath(path);
  HANDLE handle = CreateNew(system_path);
  const DWORD error = handle == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
  const bool was_there = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
  if (existed != nullptr) *existed = was_there;
  if (was_there) {
    handle = ::CreateFileW(system_path.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) ThrowLastError();
  } else if (handle == INVALID_HANDLE_VALUE) {
    ThrowError(error);
  }
  return std::make_unique<Win32StagingFile>(handle);
}

void MoveToNewName(const std::string& from, const std::string& to) {
  const std::wstring source = SystemPath(from);
  const std::wstring target = SystemPath(to);
  const DWORD error = RetryWhileHeld([&] {
    return ErrorOf(::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH));
  });
  if (error != ERROR_SUCCESS) ThrowError(error);
}

void MoveOverFile(const std::string& from, const std::string& to) {
  if (const DWORD error = MoveOver(SystemPath(from), SystemPath(to)); error != ERROR_SUCCESS) {
    ThrowError(error);
  }
}

void KeepAside(const std::string& path, const std::string& aside) {
  const std::wstring file = SystemPath(path);
  const std::wstring second_name = SystemPath(aside);
  // A file held against deletion could not be replaced after this, and the second name, a name
  // of that same held file, could not be removed to take it back: it waits for the holder here.
  WaitUntilReplaceable(file);
  if (::CreateHardLinkW(second_name.c_str(), file.c_str(), nullptr)) return;
  const DWORD error = ::GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) ThrowError(error);
  // A file system without links.
  MoveToNewName(path, aside);
}

void CheckReplaceable(const std::string& path) {
  const std::wstring system_path = SystemPath(path);
  const DWORD attributes = ::GetFileAttributesW(system_path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return;
    ThrowError(error);
  }
  // What MoveFileEx meets when it is to replace a folder or a read-only file.
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    ThrowError(ERROR_ACCESS_DENIED);
  }
  WaitUntilReplaceable(system_path);
}

void CheckCreatable(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    CheckReplaceable(path);
    return;
  }
  const DWORD error = ::GetLastError();
  if (error != ERROR_FILE_NOT_FOUND) ThrowError(error);
  // A missing folder: what creating the file would meet.
  const std::size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos) return;
  const std::string folder = path.substr(0, separator == 2 && path[1] == ':' ? 3 : separator);
  const DWORD folder_attributes = ::GetFileAttributesW(SystemPath(folder).c_str());
  if (folder_attributes == INVALID_FILE_ATTRIBUTES ||
      (folder_attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    ThrowError(ERROR_PATH_NOT_FOUND);
  }
}

bool PathExists(const std::string& path) {
  return ::GetFileAttributesW(SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FolderExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

CreateFolderResult CreateFolder(const std::string& path) {
  if (::CreateDirectoryW(SystemPath(path).c_str(), nullptr)) return CreateFolderResult::kCreated;
  return ::GetLastError() == ERROR_ALREADY_EXISTS ? CreateFolderResult::kAlreadyExists
                                                  : CreateFolderResult::kFailed;
}

int RemoveFile(const std::string& path) {
  const std::wstring system_path = SystemPath(path);
  const DWORD error = RetryWhileHeld([&] { return ErrorOf(::DeleteFileW(system_path.c_str())); });
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0
                                                                        : static_cast<int>(error);
}

void RemoveEmptyFolder(const std::string& path) {
  const std::wstring system_path = SystemPath(path);
  RetryWhileHeld([&] { return ErrorOf(::RemoveDirectoryW(system_path.c_str())); });
}

}  // namespace lintwick::platform
