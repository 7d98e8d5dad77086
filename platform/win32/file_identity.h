// Which file a handle or a name stands for: its volume and file index, which stay with the file
// under every name it has and wherever it is moved on its volume.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace lintwick::platform {

struct FileIdentity {
  DWORD volume = 0;
  DWORD index_high = 0;
  DWORD index_low = 0;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(HANDLE handle);
// Of a file or a folder, opened for its attributes only, which no opener's sharing refuses.
std::optional<FileIdentity> IdentityOf(const std::string& path);

}  // namespace lintwick::platform
