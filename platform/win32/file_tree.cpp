// Folders walked and removed, names looked at. A reparse point (a link or a junction) is taken
// as itself: removing it removes the link, never what it leads to.
#include <windows.h>

#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/win32/file_identity.h"
#include "platform/win32/held_retry.h"
#include "platform/win32/system_path.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {

namespace {

NameKind KindOfAttributes(DWORD attributes) {
  // Tested first because a junction carries the directory attribute too; taken as a folder, it
  // would have RemoveTree delete what it leads to.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return NameKind::kOther;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return NameKind::kFolder;
  return NameKind::kFile;
}

}  // namespace

NameKind KindOfName(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
  return attributes == INVALID_FILE_ATTRIBUTES ? NameKind::kNothing : KindOfAttributes(attributes);
}

std::vector<FolderEntry> FolderEntries(const std::string& path) {
  std::vector<FolderEntry> entries;
  WIN32_FIND_DATAW found{};
  const HANDLE search =
      ::FindFirstFileExW(SystemPath(WithTrailingSeparator(path) + "*").c_str(), FindExInfoBasic,
                         &found, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  // A folder that cannot be searched gives the same empty list as one without entries.
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::wstring_view name = found.cFileName;
    // Following these two, RemoveTree would descend into the folder itself and its parent.
    if (name == L"." || name == L"..") continue;
    entries.push_back({Utf8(name), KindOfAttributes(found.dwFileAttributes)});
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return entries;
}

// Removes the contents before the folder, since RemoveDirectoryW takes only an empty one. A
// failure does not stop the rest, and the first error is the one returned: a file that cannot be
// deleted is reported, not the "not empty" error its folder then meets.
int RemoveTree(const std::string& path) {
  const std::wstring system_path = SystemPath(path);
  const DWORD attributes = ::GetFileAttributesW(system_path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  int first_error = 0;
  if (KindOfAttributes(attributes) == NameKind::kFolder) {
    // The list is complete and its search handle closed before anything is removed, so the walk
    // does not itself hold the folder open.
    for (const FolderEntry& entry : FolderEntries(path)) {
      const int error = RemoveTree(WithTrailingSeparator(path) + entry.name);
      if (first_error == 0) first_error = error;
    }
  }
  // A link to a folder is removed as a folder is, without what it leads to.
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const DWORD error = RetryWhileHeld([&] {
    return ErrorOf(folder ? ::RemoveDirectoryW(system_path.c_str())
                          : ::DeleteFileW(system_path.c_str()));
  });
  // A name that vanished in the meantime counts as removed.
  if (first_error == 0 && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
    first_error = static_cast<int>(error);
  }
  return first_error;
}

bool SameFile(const std::string& a, const std::string& b) {
  const std::optional<FileIdentity> first = IdentityOf(a);
  // Two paths that cannot be opened both give no identity, and two empty optionals compare equal,
  // so the first must hold a value.
  return first && first == IdentityOf(b);
}

std::optional<std::string> ReadSmallFile(const std::string& path, std::uint64_t max_size) {
  const HANDLE handle = ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> bytes;
  LARGE_INTEGER size{};
  // The size is checked before memory is taken for it, so a file beyond the limit costs no
  // allocation.
  if (::GetFileSizeEx(handle, &size) && static_cast<std::uint64_t>(size.QuadPart) <= max_size) {
    std::string read(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    // A read that comes up short, as when the file shrinks after its size was taken, gives no
    // value instead of partial bytes. An empty file gives an empty string.
    if (::ReadFile(handle, read.data(), static_cast<DWORD>(read.size()), &got, nullptr) &&
        got == read.size()) {
      bytes = std::move(read);
    }
  }
  ::CloseHandle(handle);
  return bytes;
}

}  // namespace lintwick::platform
