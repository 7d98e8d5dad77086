// A second baseline of the start-up benchmark under Wine: the bare Win32 window with the controls
// of Lintwick's window in their places, plain (the system's classes, font and colours, no
// handlers). Against it, the benchmark weighs what lintwick.exe does beyond the toolkit's own
// cost of the same controls: its theme, its fields' labels and the start-up Weftpress check.
//
//   controls_win32_window.exe [CAPTION]
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <string>

#include "app/window_layout.h"

namespace {

namespace layout = lintwick::app::layout;

constexpr wchar_t kClassName[] = L"LintwickStartupControlsBaseline";
constexpr wchar_t kDefaultCaption[] = L"Win32 window with controls";

// The count from CommandLineToArgvW includes the program's own name, so the caption is at index 1
// and needs a count of at least 2. The strings lie inside the block that LocalFree releases, so
// the caption is copied into a wstring first.
std::wstring Caption() {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr) return kDefaultCaption;
  std::wstring caption = count > 1 ? arguments[1] : kDefaultCaption;
  ::LocalFree(arguments);
  return caption;
}

// PostQuitMessage makes GetMessageW return 0, which ends the loop in wWinMain with exit status 0.
// Without it, the process would go on waiting after its window had gone.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

// The place is in the parent's client coordinates. A new control draws in the old system font
// until WM_SETFONT gives it another; FALSE asks for no redraw, since the window is not yet shown.
void Add(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style,
         const layout::Place& at) {
  const HWND control =
      ::CreateWindowExW(0, kind, text, WS_CHILD | style, at.left, at.top, at.width, at.height,
                        parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
}

// The order of creation is the order in which Tab moves through the controls.
void AddControls(HWND window) {
  Add(window, L"BUTTON", L"1) Open epub...", WS_VISIBLE | WS_TABSTOP, layout::kButton1);
  Add(window, L"BUTTON", L"2) Convert", WS_VISIBLE | WS_TABSTOP | WS_DISABLED, layout::kButton2);
  Add(window, L"BUTTON", L"3) Open Project", WS_VISIBLE | WS_TABSTOP | WS_DISABLED,
      layout::kButton3);
  for (const int top : layout::kFieldTops) {
    // The label sits just above its field: for a field at top 100 it covers 84 to 97, leaving a
    // gap of 3.
    Add(window, L"STATIC", L"Field:", WS_VISIBLE, {layout::kFieldLeft, top - 16, 160, 13});
    Add(window, L"EDIT", L"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_DISABLED,
        {layout::kFieldLeft, top, layout::kFieldWidth, layout::kFieldHeight});
  }
  // Four "Browse..." buttons, then "&Help".
  for (std::size_t i = 0; i < std::size(layout::kRightButtonTops); ++i) {
    Add(window, L"BUTTON", i < 4 ? L"Browse..." : L"&Help", WS_VISIBLE | WS_TABSTOP,
        {layout::kRightButtonLeft, layout::kRightButtonTops[i], layout::kRightButtonWidth,
         layout::kRightButtonHeight});
  }
  // Without WS_VISIBLE the bar is created but stays hidden.
  Add(window, PROGRESS_CLASSW, L"", 0, layout::kProgress);
  Add(window, L"STATIC", L"Select the ebook in EPUB format that you want to convert:", WS_VISIBLE,
      layout::kInfo);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  // The progress bar's class must be registered before AddControls creates one.
  const INITCOMMONCONTROLSEX controls = {sizeof controls,
                                         ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  // A class brush given as a system colour must be the colour's index plus one, so that index 0
  // differs from no brush.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kClassName;
  if (::RegisterClassW(&window_class) == 0) return 1;

  constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  // AdjustWindowRectEx grows the client area to the outer frame and can make left and top
  // negative, so the size is taken as a difference.
  RECT frame{0, 0, layout::kClientWidth, layout::kClientHeight};
  ::AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
  const std::wstring caption = Caption();
  HWND window = ::CreateWindowExW(0, kClassName, caption.c_str(), kStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                  nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  AddControls(window);
  ::ShowWindow(window, show);
  ::UpdateWindow(window);

  MSG message;
  BOOL got;
  // GetMessageW returns -1 on failure, so a plain test for non-zero would loop on an unfilled
  // message.
  while ((got = ::GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) return 1;
    // IsDialogMessageW handles Tab and the other dialog keys; a message it has taken must not be
    // dispatched again.
    if (::IsDialogMessageW(window, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
