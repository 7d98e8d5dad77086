/*
 * Registers the common controls, builds and shows the window, passes the command-line arguments to
 * its handlers and pumps messages until WM_QUIT, whose code becomes the exit code.
 */
#include "app/win32/application.h"

#include "app/weftpress.h"
#include "app/win32/uflintwick.h"
#include "platform/platform.h"
#include "project/builtin_template.h"

namespace lintwick::app {

int RunLintwick(HINSTANCE instance, int show_command) {
  const INITCOMMONCONTROLSEX controls = {
      sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  Tflintwick window(instance, nullptr, PlatformWeftpressSystem(),
                    {platform::SystemClock(), platform::SystemGuidSource(),
                     project::BuiltinTemplate(), platform::AppDataFolder()});
  window.Show(show_command);
  // The platform layer reads the wide command line: wWinMain has no narrow arguments to give.
  window.handlers().OpenBookFromCommandLine(platform::CommandLineArguments(0, nullptr));
  MSG message;
  // GetMessageW returns 0 for WM_QUIT and -1 for an error, so comparing with 0 ends the loop on
  // both.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Shortcuts and dialog navigation come first; a message they consume is not dispatched again.
    if (window.PreTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace lintwick::app
