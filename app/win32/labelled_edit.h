// A single-line edit field with its caption label just above its left end. While the field has
// the keyboard focus its label is bold and its frame takes the focus colour; an optional cue
// banner shows only while the field is empty and unfocused, in the theme's muted colour.
#pragma once

#include "app/win32/windows_api.h"

#include <string>

#include "app/window_layout.h"

namespace lintwick::app {

class LabelledEdit {
 public:
  // Creates the label and then the field as children of `parent`, already in their places and
  // fonts: the field at `place` (pixels), the label `gap` above it. The field gets the control
  // identifier `id` and starts disabled. Both are destroyed with `parent`.
  LabelledEdit(HWND parent, int id, std::wstring caption, HFONT normal, HFONT bold,
               const RECT& place, int gap);
  LabelledEdit(const LabelledEdit&) = delete;
  LabelledEdit& operator=(const LabelledEdit&) = delete;

  // The fonts to draw with after a change of DPI; Place follows, as the label's size changes.
  void SetFonts(HFONT normal, HFONT bold);
  void Place(const RECT& place, int gap, BOOL repaint);
  void SetCueBanner(const std::wstring& text);

  HWND edit() const { return edit_; }
  HWND label() const { return label_; }

 private:
  static LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                   UINT_PTR id, DWORD_PTR self);
  void SetFocused(bool focused);
  bool ShowsCue() const;
  // The empty field with its cue, in place of the system's drawing, which takes a grey of its own
  // brighter than the theme's disabled text.
  void PaintCue();
  // Above the field's left end, measured in the bold form so it never grows on focus.
  RECT LabelPlace(const RECT& place, int gap) const;

  std::wstring caption_;
  std::wstring cue_;
  HWND label_ = nullptr;
  HWND edit_ = nullptr;
  HFONT normal_ = nullptr;
  HFONT bold_ = nullptr;
  bool focused_ = false;
};

}  // namespace lintwick::app
