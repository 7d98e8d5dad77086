/*
 * Windows entry point; RunLintwick's result is the process exit code.
 */
#include "app/win32/windows_api.h"

#include "app/win32/application.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  return lintwick::app::RunLintwick(instance, show_command);
}
