// The program's arguments from the wide command line: main's own are in the ANSI code page.
#include <windows.h>

#include <shellapi.h>

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {

std::vector<std::string> CommandLineArguments(int, char**) {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> result;
  if (arguments == nullptr) return result;
  for (int i = 1; i < count; ++i) result.push_back(Utf8(arguments[i]));
  ::LocalFree(arguments);
  return result;
}

}  // namespace lintwick::platform
