// Keeps Wine's desktop process running while the window tests come and go. Wine starts that
// process for the first program that needs a desktop and ends it a while after the last one has
// gone; started by a test, it holds the test's output pipe open, and the test runner waits for it
// (some twenty seconds a test), and a dialog shown while it is ending misses the shell's folders.
// Started once before the tests, with its output elsewhere, this program takes the desktop and
// waits until the Wine server is stopped.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  GetDesktopWindow();
  Sleep(INFINITE);
  return 0;
}
