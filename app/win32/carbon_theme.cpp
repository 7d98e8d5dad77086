/*
 * Paints the dark look with GDI. Most fills and all frames use the stock DC brush, recoloured just
 * before use, so they create no brush; the background brushes are cached and shared with the
 * window. The progress bar is subclassed to paint itself, while buttons and edit frames are drawn
 * when their owners call in. The theme and title bar functions are looked up at run time, and a
 * null result skips the call.
 */
#include "app/win32/carbon_theme.h"

#include <dwmapi.h>
#include <uxtheme.h>

#include <string>

#include "app/win32/window_text.h"
#include "platform/win32/system_function.h"

namespace lintwick::app::carbon {

namespace {

// The attribute's number on the systems that have it (Windows 10 20H1 and later); older headers
// do not name it.
constexpr DWORD kImmersiveDarkMode = 20;

HBRUSH Brush(COLORREF colour) {
  return CreateSolidBrush(colour);
}

// Dividing by steps - 1 makes the last row reach `to` exactly. From 0x45 (69) to 0x38 (56) over 27
// rows, row 13 gives 69 + (-13 * 13) / 26 = 63. With a single row the divisor is 1 and the result
// is `from`.
BYTE Blend(BYTE from, BYTE to, int step, int steps) {
  return static_cast<BYTE>(from + (to - from) * step / (steps > 1 ? steps - 1 : 1));
}

// A vertical gradient, one line a row: a button is a few dozen rows high.
void FillGradient(HDC dc, const RECT& area, COLORREF top, COLORREF bottom) {
  const int rows = area.bottom - area.top;
  for (int row = 0; row < rows; ++row) {
    const COLORREF colour = RGB(Blend(GetRValue(top), GetRValue(bottom), row, rows),
                                Blend(GetGValue(top), GetGValue(bottom), row, rows),
                                Blend(GetBValue(top), GetBValue(bottom), row, rows));
    SetDCBrushColor(dc, colour);
    const RECT line = {area.left, area.top + row, area.right, area.top + row + 1};
    FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  }
}

// Leaves the DC brush in `colour`, so a caller sets its own colour again before the next fill.
void Frame(HDC dc, const RECT& area, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

constexpr UINT_PTR kProgressSubclass = 1;

// The bar in the theme's colours: a frame, the base, and the done part in the accent colour.
void PaintProgressBar(HWND bar) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(bar, &paint);
  RECT area;
  GetClientRect(bar, &area);
  const auto low = static_cast<long long>(SendMessageW(bar, PBM_GETRANGE, TRUE, 0));
  const auto high = static_cast<long long>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
  const auto position = static_cast<long long>(SendMessageW(bar, PBM_GETPOS, 0, 0));
  SetDCBrushColor(dc, kBase);
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  // The done part lies inside the one-pixel frame. With a bar 402 pixels wide, a range of 0 to 200
  // and position 50, it covers 400 * 50 / 200 = 100 pixels. An empty range gives no done part
  // instead of a division by zero.
  RECT done = area;
  InflateRect(&done, -1, -1);
  const long long width = done.right - done.left;
  done.right = done.left + (high > low ? width * (position - low) / (high - low) : 0);
  SetDCBrushColor(dc, kAccent);
  FillRect(dc, &done, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  Frame(dc, area, kFrame);
  EndPaint(bar, &paint);
}

LRESULT CALLBACK ProgressBarProc(HWND bar, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                 DWORD_PTR) {
  switch (message) {
    case WM_PAINT:
      PaintProgressBar(bar);
      return 0;
    // Claims the background as erased: PaintProgressBar fills the whole client area, and erasing
    // first would flicker.
    case WM_ERASEBKGND:
      return 1;
    // The subclass is removed before the window is gone; the message still travels on to the
    // remaining procedures.
    case WM_NCDESTROY:
      RemoveWindowSubclass(bar, ProgressBarProc, kProgressSubclass);
      break;
    default:
      break;
  }
  return DefSubclassProc(bar, message, wparam, lparam);
}

}  // namespace

// Created on the first call and shared from then on, so callers must not delete it; the same holds
// for the two brushes below.
HBRUSH FaceBrush() {
  static const HBRUSH brush = Brush(kFace);
  return brush;
}

HBRUSH BaseBrush() {
  static const HBRUSH brush = Brush(kBase);
  return brush;
}

HBRUSH DisabledBaseBrush() {
  static const HBRUSH brush = Brush(kDisabledBase);
  return brush;
}

// Disabled outranks pressed for the fill, and outranks focus for the frame. The caption is read
// from the control at each paint, so a changed text needs only a repaint.
void DrawButton(const DRAWITEMSTRUCT& item, HFONT font, bool is_default) {
  const HDC dc = item.hDC;
  const RECT area = item.rcItem;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0 || is_default;

  FillRect(dc, &area, FaceBrush());
  RECT inner = area;
  InflateRect(&inner, -1, -1);
  if (disabled) {
    SetDCBrushColor(dc, kButtonDisabled);
    FillRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  } else if (pressed) {
    SetDCBrushColor(dc, kButtonPressed);
    FillRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  } else {
    FillGradient(dc, inner, kButtonTop, kButtonBottom);
  }
  Frame(dc, area, disabled ? kButtonDisabledFrame : focused ? kAccent : kButtonFrame);

  const std::wstring caption = WindowText(item.hwndItem);
  const HGDIOBJ old_font = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, disabled ? kMuted : kText);
  RECT text = area;
  // A pressed caption moves one pixel right and down with the button.
  if (pressed) OffsetRect(&text, 1, 1);
  UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  // The "&" of "&Help" underlines its letter only while the keyboard cues are on.
  if ((item.itemState & ODS_NOACCEL) != 0) format |= DT_HIDEPREFIX;
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, format);
  // The DC gets its old font back, as a font still selected into a DC must not be deleted, and the
  // window replaces its fonts when the DPI changes.
  SelectObject(dc, old_font);
}

void DrawEditFrame(HWND edit, bool focused) {
  const HDC dc = GetWindowDC(edit);
  if (dc == nullptr) return;
  RECT area;
  GetWindowRect(edit, &area);
  // A window DC has its origin at the window's own corner, so the screen rectangle is moved there:
  // (300, 200, 500, 224) becomes (0, 0, 200, 24).
  OffsetRect(&area, -area.left, -area.top);
  const COLORREF colour = !IsWindowEnabled(edit) ? kDisabledFrame : focused ? kFocusFrame : kFrame;
  Frame(dc, area, colour);
  ReleaseDC(edit, dc);
}

void ApplyToProgressBar(HWND bar) {
  // Visual styles draw a bar in their own colours whatever it is told, so it paints itself.
  SetWindowSubclass(bar, ProgressBarProc, kProgressSubclass, 0);
}

void ApplyToTooltip(HWND tooltip) {
  // Visual styles draw tooltips in their own colours unless the tooltip opts out.
  static const auto set_theme =
      platform::SystemFunction<decltype(::SetWindowTheme)>(L"uxtheme.dll", "SetWindowTheme");
  if (set_theme != nullptr) set_theme(tooltip, L"", L"");
  SendMessageW(tooltip, TTM_SETTIPBKCOLOR, static_cast<WPARAM>(kBase), 0);
  SendMessageW(tooltip, TTM_SETTIPTEXTCOLOR, static_cast<WPARAM>(kText), 0);
}

// The attribute call's result is ignored: a system that rejects the attribute just keeps its title
// bar.
void UseDarkTitleBar(HWND window) {
  static const auto set_attribute = platform::SystemFunction<decltype(::DwmSetWindowAttribute)>(
      L"dwmapi.dll", "DwmSetWindowAttribute");
  const BOOL dark = TRUE;
  if (set_attribute != nullptr) set_attribute(window, kImmersiveDarkMode, &dark, sizeof dark);
}

}  // namespace lintwick::app::carbon
