#include "app/win32/labelled_edit.h"

#include <utility>

#include "app/win32/carbon_theme.h"

namespace lintwick::app {

namespace {

constexpr UINT_PTR kSubclassId = 1;

}  // namespace

LabelledEdit::LabelledEdit(HWND parent, int id, std::wstring caption, HFONT normal, HFONT bold,
                           const RECT& place, int gap)
    : caption_(std::move(caption)), normal_(normal), bold_(bold) {
  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
  // Made where they belong: under Wine every move of a control costs as much as making it.
  const RECT label = LabelPlace(place, gap);
  label_ =
      CreateWindowExW(0, L"STATIC", caption_.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                      label.left, label.top, label.right - label.left, label.bottom - label.top,
                      parent, nullptr, instance, nullptr);
  // Disabled until a book is open, as the window starts.
  edit_ =
      CreateWindowExW(0, L"EDIT", L"",
                      WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                      place.left, place.top, place.right - place.left, place.bottom - place.top,
                      parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  SetWindowSubclass(edit_, EditProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(normal_), FALSE);
  SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(normal_), FALSE);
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
  const RECT label = LabelPlace(place, gap);
  MoveWindow(label_, label.left, label.top, label.right - label.left, label.bottom - label.top,
             repaint);
}

RECT LabelledEdit::LabelPlace(const RECT& place, int gap) const {
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ old_font = SelectObject(dc, bold_);
  SIZE size = {};
  GetTextExtentPoint32W(dc, caption_.c_str(), static_cast<int>(caption_.size()), &size);
  SelectObject(dc, old_font);
  ReleaseDC(nullptr, dc);
  return {place.left, place.top - gap - size.cy, place.left + size.cx + 2, place.top - gap};
}

void LabelledEdit::SetCueBanner(const std::wstring& text) {
  cue_ = text;
  // Kept by the field too, where whoever asks for it finds it; FALSE: the banner hides while the
  // field has the focus.
  SendMessageW(edit_, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(cue_.c_str()));
}

void LabelledEdit::SetFocused(bool focused) {
  focused_ = focused;
  SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(focused ? bold_ : normal_), TRUE);
  carbon::DrawEditFrame(edit_, focused);
  if (!cue_.empty()) InvalidateRect(edit_, nullptr, TRUE);
}

bool LabelledEdit::ShowsCue() const {
  return !cue_.empty() && !focused_ && GetWindowTextLengthW(edit_) == 0;
}

void LabelledEdit::PaintCue() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(edit_, &paint);
  RECT client;
  GetClientRect(edit_, &client);
  const bool enabled = IsWindowEnabled(edit_) != FALSE;
  FillRect(dc, &client, enabled ? carbon::BaseBrush() : carbon::DisabledBaseBrush());
  // Where the field draws its text.
  RECT text = client;
  SendMessageW(edit_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  const HGDIOBJ old_font = SelectObject(dc, normal_);
  SetBkMode(dc, TRANSPARENT);
  // The theme's disabled text colour in both states: a disabled field's cue is no brighter than
  // its label, and an enabled field's reads as a hint beside typed text.
  SetTextColor(dc, carbon::kMuted);
  DrawTextW(dc, cue_.c_str(), static_cast<int>(cue_.size()), &text,
            DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, old_font);
  EndPaint(edit_, &paint);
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
    case WM_PAINT:
      if (field->ShowsCue()) {
        field->PaintCue();
        carbon::DrawEditFrame(window, field->focused_);
        return 0;
      }
      [[fallthrough]];
    // The frame lies over the field's border, which the system draws as a window frame and Wine's
    // edit control draws itself while it paints: after either paint.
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
