// The dark theme "Carbon", drawn with GDI in the colours of the Qt window's style sheet: the
// window, labels and edit fields take its brushes, the push buttons are owner-drawn, the progress
// bar and the tooltips take its colours, and the title bar turns dark where the system offers it.
#pragma once

#include "app/win32/windows_api.h"

namespace lintwick::app::carbon {

inline constexpr COLORREF kFace = RGB(0x2b, 0x2d, 0x30);
inline constexpr COLORREF kBase = RGB(0x1e, 0x1f, 0x22);
inline constexpr COLORREF kText = RGB(0xe4, 0xe6, 0xea);
inline constexpr COLORREF kMuted = RGB(0x7a, 0x7e, 0x85);
inline constexpr COLORREF kAccent = RGB(0x3d, 0x7e, 0xc7);
inline constexpr COLORREF kFrame = RGB(0x4a, 0x4e, 0x55);
// The focus colour of the edit fields: the frame of the focused field.
inline constexpr COLORREF kFocusFrame = RGB(0xf9, 0xf9, 0xf9);
inline constexpr COLORREF kDisabledBase = RGB(0x27, 0x29, 0x2c);
inline constexpr COLORREF kDisabledFrame = RGB(0x39, 0x3c, 0x41);
inline constexpr COLORREF kButtonTop = RGB(0x45, 0x49, 0x4f);
inline constexpr COLORREF kButtonBottom = RGB(0x38, 0x3b, 0x40);
inline constexpr COLORREF kButtonFrame = RGB(0x1b, 0x1c, 0x1f);
inline constexpr COLORREF kButtonPressed = RGB(0x2f, 0x32, 0x36);
inline constexpr COLORREF kButtonDisabled = RGB(0x33, 0x36, 0x3a);
inline constexpr COLORREF kButtonDisabledFrame = RGB(0x2a, 0x2c, 0x2f);

// The theme's brushes, made once for the program's life.
HBRUSH FaceBrush();
HBRUSH BaseBrush();
HBRUSH DisabledBaseBrush();

// Paints an owner-drawn push button in its state (pressed, focused, disabled); the default
// button, which Return presses, is framed as the focused one.
void DrawButton(const DRAWITEMSTRUCT& item, HFONT font, bool is_default);
// Paints the one-pixel frame of an edit field in the colour of its state.
void DrawEditFrame(HWND edit, bool focused);
// The progress bar and a tooltip window in the theme's colours.
void ApplyToProgressBar(HWND bar);
void ApplyToTooltip(HWND tooltip);
// Asks for a dark title bar; systems without one keep their own.
void UseDarkTitleBar(HWND window);

}  // namespace lintwick::app::carbon
