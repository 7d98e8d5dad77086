// Tflintwick: Lintwick's one window, drawn with the Win32 API. It lays out the controls, scales
// them to its monitor's DPI, paints the dark theme and hands every event to FlintwickHandlers,
// which holds the behaviour.
#pragma once

#include "app/win32/windows_api.h"

#include <array>
#include <memory>
#include <string_view>

#include "app/flintwick_handlers.h"
#include "app/win32/labelled_edit.h"
#include "app/window_view.h"

namespace lintwick::app {

class Tflintwick : private WindowView {
 public:
  // Creates the window, still hidden, and runs FormCreate, so that a warning of the Weftpress check
  // comes before the window shows. `prompter` shows the boxes and dialogs; null for the real ones.
  Tflintwick(HINSTANCE instance, Prompter* prompter, WeftpressSystem& weftpress,
             ConversionServices services);
  ~Tflintwick() override;
  Tflintwick(const Tflintwick&) = delete;
  Tflintwick& operator=(const Tflintwick&) = delete;

  // Shows the window centred on its monitor's work area.
  void Show(int show_command);
  // The accelerator (F1) and keyboard navigation between the controls; true when `message` was
  // handled and must not be dispatched.
  bool PreTranslate(MSG& message);

  HWND hwnd() const { return window_; }
  // The control by its name ("Button1", "ttitle", "ttitleLabel", "prog", "linfo", ...); null
  // for a name the window does not have.
  HWND Control(std::string_view name) const;
  HWND Tooltip() const { return tooltip_; }
  bool hourglass() const { return hourglass_; }
  FlintwickHandlers& handlers() { return *handlers_; }

 private:
  class ProgressBar;
  // Where the controls go in a client area `client_width` pixels wide, at the window's DPI.
  struct Places {
    std::array<RECT, 8> buttons;  // by Button
    std::array<RECT, 6> fields;   // by Field, the field without its label
    RECT progress;
    RECT info;
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

  void CreateControls();
  void CreateTooltips();
  void InstallWindowMenu();
  void MakeFonts();
  // The fonts for `dpi`; Layout places the controls for it.
  void ApplyDpi(UINT dpi);
  Places PlacesFor(int client_width) const;
  void Layout();
  int Scaled(int pixels) const;
  // A command of the window: a control's notification `code`, or a shortcut key's.
  void OnCommand(int id, int code);
  // The button that Return presses (see DM_GETDEFID); null for none.
  HWND DefaultButton() const;
  bool IsField(HWND control) const;
  // The control that had the focus when the window was left, given back when it is active again.
  void SaveFocus();
  bool RestoreFocus();
  void OnDropFiles(HDROP drop);

  // WindowView
  std::string FieldText(Field field) const override;
  void SetFieldText(Field field, const std::string& text) override;
  void SetFieldEnabled(Field field, bool enabled) override;
  void SetButtonEnabled(Button button, bool enabled) override;
  void FocusButton(Button button) override;
  void SetInfoText(const std::string& text) override;
  void SetProgressVisible(bool visible) override;
  epub::ProgressIndicator& Progress() override;
  void SetHourglassCursor(bool hourglass) override;
  void ProcessPendingEvents() override;

  HINSTANCE instance_;
  HWND window_ = nullptr;
  HACCEL accelerators_ = nullptr;
  HWND tooltip_ = nullptr;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  // What the system's frame adds to the client area.
  SIZE frame_ = {};
  HFONT font_ = nullptr;
  HFONT bold_font_ = nullptr;
  bool hourglass_ = false;

  std::array<HWND, 8> buttons_{};                        // by Button
  std::array<std::unique_ptr<LabelledEdit>, 6> fields_;  // by Field
  HWND prog_ = nullptr;
  HWND linfo_ = nullptr;
  // The control to have the keyboard focus while the window is active: saved when the window is
  // left, or when disabling it takes the focus away, and given back when the window is active
  // again (as dialogs do).
  HWND focus_ = nullptr;

  std::unique_ptr<Prompter> own_prompter_;
  std::unique_ptr<ProgressBar> progress_;
  std::unique_ptr<FlintwickHandlers> handlers_;
};

}  // namespace lintwick::app
