#include "app/win32/labelled_edit.h"

#include "app/win32/carbon_theme.h"
#include "app/win32/window_text.h"

namespace lintwick::app {

namespace {

constexpr UINT_PTR kSubclassId = 1;

}  // namespace

LabelledEdit::LabelledEdit(HWND parent, int id, const std::wstring& caption) {
  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
  label_ =
      CreateWindowExW(0, L"STATIC", caption.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                      0, 0, 0, 0, parent, nullptr, instance, nullptr);
  edit_ = CreateWindowExW(
      0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0, 0,
      parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  SetWindowSubclass(edit_, EditProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void LabelledEdit::SetFonts(HFONT normal, HFONT bold) {
  normal_ = normal;
  bold_ = bold;
  SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(normal), TRUE);
  SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(focused_ ? bold : normal), TRUE);
}

void LabelledEdit::Place(const RECT& place, int gap, BOOL repaint) {
  MoveWindow(edit_, place.left, place.top, place.right - place.left, place.bottom - place.top,
             repaint);
  // Room for the bold form, so the label does not grow when the field takes the focus.
  const std::wstring caption = WindowText(label_);
  const HDC dc = GetDC(label_);
  const HGDIOBJ old_font = SelectObject(dc, bold_);
  SIZE size = {};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
  SelectObject(dc, old_font);
  ReleaseDC(label_, dc);
  MoveWindow(label_, place.left, place.top - gap - size.cy, size.cx + 2, size.cy, repaint);
}

void LabelledEdit::SetCueBanner(const std::wstring& text) {
  // FALSE: the banner hides while the field has the focus.
  SendMessageW(edit_, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void LabelledEdit::SetFocused(bool focused) {
  focused_ = focused;
  SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(focused ? bold_ : normal_), TRUE);
  carbon::DrawEditFrame(edit_, focused);
}

LRESULT CALLBACK LabelledEdit::EditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR, DWORD_PTR self) {
  auto* field = reinterpret_cast<LabelledEdit*>(self);
  switch (message) {
    case WM_SETFOCUS:
      field->SetFocused(true);
      break;
    case WM_KILLFOCUS:
      field->SetFocused(false);
      break;
    case WM_NCPAINT: {
      const LRESULT result = DefSubclassProc(window, message, wparam, lparam);
      carbon::DrawEditFrame(window, field->focused_);
      return result;
    }
    case WM_ENABLE: {
      const LRESULT result = DefSubclassProc(window, message, wparam, lparam);
      carbon::DrawEditFrame(window, field->focused_);
      // The label follows the field's state, in the parent's colours.
      InvalidateRect(field->label_, nullptr, TRUE);
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, EditProc, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace lintwick::app
