// Starting other programs through the shell, as a double click on them would.
#include <windows.h>

#include <shellapi.h>

#include "platform/platform.h"
#include "platform/win32/system_path.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {

bool FileExistsAtWeftpressPath(std::string_view weftpress_path) {
  return FileExists(std::string(weftpress_path));
}

namespace {

// The root that a full path hangs from: C:\ for a drive path, \\server\share\ for a share; ""
// for any other path.
std::string RootOf(std::string_view path) {
  if (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) {
    return std::string(path.substr(0, 2)) + '\\';
  }
  if (!path.starts_with("\\\\")) return "";
  const std::size_t server_end = path.find('\\', 2);
  if (server_end == std::string_view::npos) return "";
  const std::size_t share_end = path.find('\\', server_end + 1);
  return std::string(path.substr(0, share_end)) + '\\';
}

}  // namespace

WeftpressPathKind KindAtWeftpressPath(std::string_view weftpress_path) {
  const std::string root = RootOf(weftpress_path);
  if (root.empty()) return WeftpressPathKind::kUnreachable;
  const DWORD attributes = ::GetFileAttributesW(SystemPath(std::string(weftpress_path)).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? WeftpressPathKind::kFolder
                                                        : WeftpressPathKind::kFile;
  }
  return ::GetFileAttributesW(Wide(root).c_str()) == INVALID_FILE_ATTRIBUTES
             ? WeftpressPathKind::kUnreachable
             : WeftpressPathKind::kMissing;
}

std::optional<std::string> WeftpressPath(std::string_view path) {
  return std::string(path);
}

void StartProgram(std::string_view program, std::string_view document) {
  // In double quotes, a document path with blanks reaches the program as one argument.
  const std::wstring parameters = L"\"" + Wide(document) + L"\"";
  ::ShellExecuteW(nullptr, L"open", Wide(program).c_str(), parameters.c_str(), nullptr,
                  SW_SHOWNORMAL);
}

void OpenWebPage(std::string_view address) {
  ::ShellExecuteW(nullptr, L"open", Wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace lintwick::platform
