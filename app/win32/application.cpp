#include "app/win32/application.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "app/weftpress.h"
#include "app/win32/uflintwick.h"
#include "platform/platform.h"
#include "platform/win32/wide.h"
#include "project/builtin_template.h"

namespace lintwick::app {

namespace {

// The program's arguments after its own name, in UTF-8.
std::vector<std::string> CommandLineArguments() {
  int count = 0;
  LPWSTR* const words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (words == nullptr) return arguments;
  for (int i = 1; i < count; ++i) {
    arguments.push_back(platform::Utf8(words[i]));
  }
  LocalFree(words);
  return arguments;
}

}  // namespace

int RunLintwick(HINSTANCE instance, int show_command) {
  const INITCOMMONCONTROLSEX controls = {
      sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  Tflintwick window(instance, nullptr, PlatformWeftpressSystem(),
                    {platform::SystemClock(), platform::SystemGuidSource(),
                     project::BuiltinTemplate(), platform::AppDataFolder()});
  window.Show(show_command);
  window.handlers().OpenBookFromCommandLine(CommandLineArguments());
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window.PreTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace lintwick::app
