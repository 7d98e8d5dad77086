// The baseline of the start-up benchmark under Wine: the least a Win32 program does to put a
// window on the screen. Everything lintwick.exe does beyond this is what the benchmark weighs.
//
//   minimal_win32_window.exe [CAPTION]
//
// The caption comes from the command line so that the benchmark can tell this window from the
// program it is compared with; the client area is the size of Lintwick's window, so that both
// cost the X server the same to map and paint.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

constexpr wchar_t kClassName[] = L"LintwickStartupBaseline";
constexpr wchar_t kDefaultCaption[] = L"Minimal Win32 window";
constexpr int kClientWidth = 656;
constexpr int kClientHeight = 395;

std::wstring Caption() {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr) return kDefaultCaption;
  std::wstring caption = count > 1 ? arguments[1] : kDefaultCaption;
  ::LocalFree(arguments);
  return caption;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kClassName;
  if (::RegisterClassW(&window_class) == 0) return 1;

  constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
  RECT frame{0, 0, kClientWidth, kClientHeight};
  ::AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
  const std::wstring caption = Caption();
  HWND window = ::CreateWindowExW(0, kClassName, caption.c_str(), kStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                  nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  ::ShowWindow(window, show);
  ::UpdateWindow(window);

  MSG message;
  BOOL got;
  while ((got = ::GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) return 1;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
