// Starting other programs through the shell, as a double click on them would.
#include <windows.h>

#include <shellapi.h>

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {

bool FileExistsAtWeftpressPath(std::string_view weftpress_path) {
  return FileExists(std::string(weftpress_path));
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
