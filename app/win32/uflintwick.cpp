#include "app/win32/uflintwick.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/win32/accessible_description.h"
#include "app/win32/carbon_theme.h"
#include "app/win32/win32_prompter.h"
#include "app/win32/window_text.h"
#include "app/window_controls.h"
#include "app/window_layout.h"
#include "platform/win32/wide.h"

namespace lintwick::app {

namespace {

constexpr const wchar_t* kClassName = L"Tflintwick";
constexpr int kIconResource = 1;

// Control identifiers: the buttons in the order of Button, the fields in the order of Field.
constexpr int kFirstButtonId = 101;
constexpr int kFirstFieldId = 201;
constexpr int kProgressId = 301;
constexpr int kInfoId = 302;
// Commands of the window menu `msys` from their shortcut keys, in the menu's order.
constexpr int kFirstShortcutId = 401;
// The window menu's entries in the system menu, in their order. System menu commands below
// 0xF000 are the program's; the system uses their low four bits.
constexpr UINT kFirstMenuCommand = 0x0100;
constexpr UINT kMenuCommandStep = 0x0010;

std::size_t Index(Button button) {
  return static_cast<std::size_t>(button);
}

std::size_t Index(Field field) {
  return static_cast<std::size_t>(field);
}

// The virtual key of a shortcut as the menu names it: the window's shortcuts are function keys.
WORD ShortcutKey(const char* name) {
  return static_cast<WORD>(VK_F1 + std::atoi(name + 1) - 1);
}

// The accelerators of the window menu's shortcuts; null when it has none.
HACCEL CreateShortcuts() {
  std::vector<ACCEL> keys;
  const std::span<const MenuEntry> menu = WindowMenu();
  for (std::size_t i = 0; i < menu.size(); ++i) {
    if (*menu[i].shortcut == '\0') continue;
    keys.push_back({FVIRTKEY, ShortcutKey(menu[i].shortcut),
                    static_cast<WORD>(kFirstShortcutId + static_cast<int>(i))});
  }
  if (keys.empty()) return nullptr;
  return CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

HMENU ControlId(int id) {
  return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

// The DPI of the window's monitor where the system tells it (Windows 10 and later), else the
// system's.
UINT WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto get_dpi = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (get_dpi != nullptr) {
    const UINT dpi = get_dpi(window);
    if (dpi != 0) return dpi;
  }
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

HFONT MakeFont(UINT dpi, int weight) {
  return CreateFontW(-MulDiv(layout::kFontPoints, static_cast<int>(dpi), 72), 0, 0, 0, weight,
                     FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW window_class = {};
  if (GetClassInfoExW(instance, kClassName, &window_class)) return;
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
  window_class.hIconSm = window_class.hIcon;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = carbon::FaceBrush();
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);
}

}  // namespace

// The progress bar `prog` as the extraction reports to it. No message is handled while the book
// is extracted, so the bar paints itself at once, but only when its done part grows by a pixel:
// a book of 50,000 files would otherwise paint 50,000 times.
class Tflintwick::ProgressBar : public epub::ProgressIndicator {
 public:
  explicit ProgressBar(HWND bar) : bar_(bar) {}
  void SetMaximum(int maximum) override {
    maximum_ = maximum;
    drawn_ = -1;
    SendMessageW(bar_, PBM_SETRANGE32, 0, maximum);
  }
  void SetPosition(int position) override {
    SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    RECT area;
    GetClientRect(bar_, &area);
    const long long done =
        maximum_ > 0 ? static_cast<long long>(area.right) * position / maximum_ : 0;
    if (done != drawn_) {
      drawn_ = done;
      UpdateWindow(bar_);
    }
  }

 private:
  HWND bar_;
  int maximum_ = 0;
  long long drawn_ = -1;
};

Tflintwick::Tflintwick(HINSTANCE instance, Prompter* prompter, WeftpressSystem& weftpress,
                       ConversionServices services)
    : instance_(instance) {
  RegisterWindowClass(instance, WindowProc);
  // Everything is made at its place and in its font for the system's DPI, so that nothing is
  // laid out twice; a monitor of another DPI or a frame of another size is corrected below.
  constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  dpi_ = WindowDpi(nullptr);
  MakeFonts();
  RECT designed = {0, 0, Scaled(layout::kClientWidth), Scaled(layout::kClientHeight)};
  AdjustWindowRectEx(&designed, kStyle, FALSE, 0);
  window_ = CreateWindowExW(0, kClassName, platform::Wide(messages::kWindowCaption).c_str(), kStyle,
                            CW_USEDEFAULT, CW_USEDEFAULT, designed.right - designed.left,
                            designed.bottom - designed.top, nullptr, nullptr, instance, this);
  if (window_ == nullptr) throw std::runtime_error("The window cannot be created.");
  carbon::UseDarkTitleBar(window_);
  DragAcceptFiles(window_, TRUE);
  accelerators_ = CreateShortcuts();

  CreateControls();
  InstallWindowMenu();
  const UINT monitor_dpi = WindowDpi(window_);
  if (monitor_dpi != dpi_) ApplyDpi(monitor_dpi);
  // The client area as designed, whatever frame the system draws around it; WM_SIZE lays out.
  RECT outer;
  RECT client;
  GetWindowRect(window_, &outer);
  GetClientRect(window_, &client);
  frame_ = {(outer.right - outer.left) - client.right, (outer.bottom - outer.top) - client.bottom};
  if (client.right != Scaled(layout::kClientWidth) ||
      client.bottom != Scaled(layout::kClientHeight)) {
    SetWindowPos(window_, nullptr, 0, 0, Scaled(layout::kClientWidth) + frame_.cx,
                 Scaled(layout::kClientHeight) + frame_.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (monitor_dpi != dpi_) {
    Layout();
  }

  if (prompter == nullptr) {
    own_prompter_ = std::make_unique<Win32Prompter>(window_);
    prompter = own_prompter_.get();
  }
  progress_ = std::make_unique<ProgressBar>(prog_);
  WindowView& view = *this;
  handlers_ = std::make_unique<FlintwickHandlers>(view, *prompter, weftpress, std::move(services));
  handlers_->FormCreate();
}

Tflintwick::~Tflintwick() {
  SetHourglassCursor(false);
  if (window_ != nullptr) DestroyWindow(window_);
  if (accelerators_ != nullptr) DestroyAcceleratorTable(accelerators_);
  if (font_ != nullptr) DeleteObject(font_);
  if (bold_font_ != nullptr) DeleteObject(bold_font_);
}

void Tflintwick::CreateControls() {
  const Places places = PlacesFor(Scaled(layout::kClientWidth));
  const auto make = [this](const wchar_t* kind, const wchar_t* text, DWORD style, const RECT& at,
                           int id) {
    const HWND control =
        CreateWindowExW(0, kind, text, WS_CHILD | style, at.left, at.top, at.right - at.left,
                        at.bottom - at.top, window_, ControlId(id), instance_, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
  };
  // Made as the window starts, with no book open: only "1) Open epub..." and Help enabled.
  // FormCreate sets that state again, at no cost then; under Wine disabling a control once it
  // is made costs about a millisecond.
  const auto make_button = [&](const WindowControl& control) {
    const std::size_t i = Index(control.button);
    const DWORD enabled =
        control.button == Button::Button1 || control.button == Button::bhelp ? 0 : WS_DISABLED;
    buttons_[i] = make(L"BUTTON", platform::Wide(control.text).c_str(),
                       WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW | enabled, places.buttons[i],
                       kFirstButtonId + static_cast<int>(i));
    // Read after the caption, which the four "Browse..." buttons share.
    if (*control.tooltip != '\0') {
      SetAccessibleDescription(buttons_[i], platform::Wide(control.tooltip));
    }
  };
  const auto make_field = [&](const WindowControl& control) {
    const std::size_t i = Index(control.field);
    fields_[i] = std::make_unique<LabelledEdit>(window_, kFirstFieldId + static_cast<int>(i),
                                                platform::Wide(control.text), font_, bold_font_,
                                                places.fields[i], Scaled(layout::kLabelGap));
    if (*control.placeholder != '\0') fields_[i]->SetCueBanner(platform::Wide(control.placeholder));
  };
  // Created in tab order, which the dialog navigation follows.
  for (const WindowControl& control : WindowControls()) {
    switch (control.kind) {
      case ControlKind::kButton:
        make_button(control);
        break;
      case ControlKind::kField:
        make_field(control);
        break;
      case ControlKind::kProgressBar:
        prog_ = make(PROGRESS_CLASSW, L"", PBS_SMOOTH, places.progress, kProgressId);
        carbon::ApplyToProgressBar(prog_);
        break;
      case ControlKind::kInfoLabel:
        linfo_ = make(L"STATIC", L"", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, places.info, kInfoId);
        break;
    }
  }
}

void Tflintwick::CreateTooltips() {
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                             nullptr, instance_, nullptr);
  carbon::ApplyToTooltip(tooltip_);
  for (const WindowControl& control : WindowControls()) {
    if (control.kind != ControlKind::kButton || *control.tooltip == '\0') continue;
    // The tooltip keeps a copy of the text.
    std::wstring text = platform::Wide(control.tooltip);
    TOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(buttons_[Index(control.button)]);
    tool.lpszText = text.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

void Tflintwick::InstallWindowMenu() {
  // The window menu's entries at the top of the system menu, each with its shortcut key's name,
  // then a separator, then the system's.
  const HMENU menu = GetSystemMenu(window_, FALSE);
  const std::span<const MenuEntry> entries = WindowMenu();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string text = entries[i].text;
    if (*entries[i].shortcut != '\0') text += std::string("\t") + entries[i].shortcut;
    InsertMenuW(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_STRING,
                kFirstMenuCommand + kMenuCommandStep * i, platform::Wide(text).c_str());
  }
  InsertMenuW(menu, static_cast<UINT>(entries.size()), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

void Tflintwick::MakeFonts() {
  font_ = MakeFont(dpi_, FW_NORMAL);
  bold_font_ = MakeFont(dpi_, FW_BOLD);
}

void Tflintwick::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  const HFONT old_font = font_;
  const HFONT old_bold = bold_font_;
  MakeFonts();
  for (const HWND button : buttons_) {
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  for (const auto& field : fields_) field->SetFonts(font_, bold_font_);
  SendMessageW(linfo_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  if (tooltip_ != nullptr)
    SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  if (old_font != nullptr) DeleteObject(old_font);
  if (old_bold != nullptr) DeleteObject(old_bold);
}

int Tflintwick::Scaled(int pixels) const {
  return MulDiv(pixels, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI);
}

Tflintwick::Places Tflintwick::PlacesFor(int client_width) const {
  // Nothing moves vertically; the fields stretch and the right-hand buttons follow the width.
  const int stretch = client_width - Scaled(layout::kClientWidth);
  const auto scaled = [this](const layout::Place& at) {
    const int left = Scaled(at.left);
    const int top = Scaled(at.top);
    return RECT{left, top, left + Scaled(at.width), top + Scaled(at.height)};
  };
  Places places{};
  places.buttons[Index(Button::Button1)] = scaled(layout::kButton1);
  places.buttons[Index(Button::Button2)] = scaled(layout::kButton2);
  places.buttons[Index(Button::Button3)] = scaled(layout::kButton3);
  places.progress = scaled(layout::kProgress);
  places.info = scaled(layout::kInfo);
  for (std::size_t i = 0; i < places.fields.size(); ++i) {
    const int top = Scaled(layout::kFieldTops[i]);
    places.fields[i] = {Scaled(layout::kFieldLeft), top,
                        Scaled(layout::kFieldLeft + layout::kFieldWidth) + stretch,
                        top + Scaled(layout::kFieldHeight)};
  }
  const Button right[] = {Button::bselwfp, Button::bselexe, Button::bselfold, Button::bseltemplate,
                          Button::bhelp};
  for (std::size_t i = 0; i < std::size(right); ++i) {
    const int left = Scaled(layout::kRightButtonLeft) + stretch;
    const int top = Scaled(layout::kRightButtonTops[i]);
    places.buttons[Index(right[i])] = {left, top, left + Scaled(layout::kRightButtonWidth),
                                       top + Scaled(layout::kRightButtonHeight)};
  }
  return places;
}

void Tflintwick::Layout() {
  if (fields_[0] == nullptr) return;
  RECT client;
  GetClientRect(window_, &client);
  const Places places = PlacesFor(client.right);
  // A hidden window paints everything when it shows.
  const BOOL repaint = IsWindowVisible(window_);
  const auto place = [repaint](HWND control, const RECT& at) {
    MoveWindow(control, at.left, at.top, at.right - at.left, at.bottom - at.top, repaint);
  };
  for (std::size_t i = 0; i < buttons_.size(); ++i) place(buttons_[i], places.buttons[i]);
  place(prog_, places.progress);
  place(linfo_, places.info);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i]->Place(places.fields[i], Scaled(layout::kLabelGap), repaint);
  }
}

void Tflintwick::Show(int show_command) {
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    RECT outer;
    GetWindowRect(window_, &outer);
    const RECT& work = monitor.rcWork;
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(window_, show_command);
  UpdateWindow(window_);
  // Tooltips matter only once the window can be pointed at.
  if (tooltip_ == nullptr) CreateTooltips();
}

bool Tflintwick::PreTranslate(MSG& message) {
  if (window_ == nullptr) return false;
  if (accelerators_ != nullptr && TranslateAcceleratorW(window_, accelerators_, &message)) {
    return true;
  }
  return IsDialogMessageW(window_, &message) != FALSE;
}

HWND Tflintwick::Control(std::string_view name) const {
  for (const WindowControl& control : WindowControls()) {
    const bool label = name == std::string(control.name) + "Label";
    if (name != control.name && !(label && control.kind == ControlKind::kField)) continue;
    switch (control.kind) {
      case ControlKind::kButton:
        return buttons_[Index(control.button)];
      case ControlKind::kField:
        return label ? fields_[Index(control.field)]->label()
                     : fields_[Index(control.field)]->edit();
      case ControlKind::kProgressBar:
        return prog_;
      case ControlKind::kInfoLabel:
        return linfo_;
    }
  }
  return nullptr;
}

void Tflintwick::OnCommand(int id, int code) {
  const std::span<const MenuEntry> menu = WindowMenu();
  if (id >= kFirstShortcutId && id < kFirstShortcutId + static_cast<int>(menu.size())) {
    return handlers_->Run(menu[static_cast<std::size_t>(id - kFirstShortcutId)].command);
  }
  if (id >= kFirstFieldId && id < kFirstFieldId + static_cast<int>(fields_.size())) {
    // "2) Convert" is drawn as the default button while a field has the focus.
    if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
      InvalidateRect(buttons_[Index(Button::Button2)], nullptr, FALSE);
    }
    return;
  }
  // A click; the second click of a double click is one too, as on the system's push buttons.
  if (code != BN_CLICKED && code != BN_DOUBLECLICKED) return;
  if (id >= kFirstButtonId && id < kFirstButtonId + static_cast<int>(buttons_.size())) {
    handlers_->Run(ControlOf(static_cast<Button>(id - kFirstButtonId)).command);
  }
}

HWND Tflintwick::DefaultButton() const {
  const HWND focus = GetFocus();
  if (std::find(buttons_.begin(), buttons_.end(), focus) != buttons_.end()) return focus;
  // Return in a field converts: the fields are the conversion's parameters, and "2) Convert" is
  // the step that takes them, as the instruction text says.
  if (IsField(focus)) return buttons_[Index(Button::Button2)];
  return nullptr;
}

bool Tflintwick::IsField(HWND control) const {
  return control != nullptr &&
         std::any_of(fields_.begin(), fields_.end(),
                     [control](const auto& field) { return field->edit() == control; });
}

void Tflintwick::SaveFocus() {
  const HWND focus = GetFocus();
  if (focus != nullptr && IsChild(window_, focus)) focus_ = focus;
}

bool Tflintwick::RestoreFocus() {
  // A control disabled for a while ("2) Convert" while it converts) gets the focus back when it
  // is enabled again.
  if (focus_ == nullptr || !IsWindowEnabled(focus_)) return false;
  SetFocus(focus_);
  return true;
}

void Tflintwick::OnDropFiles(HDROP drop) {
  std::vector<std::string> names;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring name(length + 1, L'\0');
    DragQueryFileW(drop, i, name.data(), length + 1);
    name.resize(length);
    names.push_back(platform::Utf8(name));
  }
  DragFinish(drop);
  handlers_->JvDragDrop1Drop(names);
}

LRESULT CALLBACK Tflintwick::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Tflintwick*>(create->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Tflintwick*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

LRESULT Tflintwick::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case DM_GETDEFID: {
      // The dialog navigation asks this on Return and presses the button named, as in a dialog
      // whose default button follows the focus.
      const HWND button = DefaultButton();
      if (button == nullptr) return 0;
      return MAKELRESULT(GetDlgCtrlID(button), DC_HASDEFID);
    }
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        SaveFocus();
      } else if (HIWORD(wparam) == 0 && RestoreFocus()) {
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (RestoreFocus()) return 0;
      break;
    case WM_SYSCOMMAND: {
      const std::span<const MenuEntry> menu = WindowMenu();
      const WPARAM command = wparam & 0xFFF0;
      if (command >= kFirstMenuCommand &&
          command < kFirstMenuCommand + kMenuCommandStep * menu.size()) {
        handlers_->Run(menu[(command - kFirstMenuCommand) / kMenuCommandStep].command);
        return 0;
      }
      break;
    }
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (item->CtlType != ODT_BUTTON) break;
      carbon::DrawButton(*item, font_, item->hwndItem == DefaultButton());
      return TRUE;
    }
    case WM_CTLCOLOREDIT: {
      const HDC dc = reinterpret_cast<HDC>(wparam);
      SetTextColor(dc, carbon::kText);
      SetBkColor(dc, carbon::kBase);
      return reinterpret_cast<LRESULT>(carbon::BaseBrush());
    }
    case WM_CTLCOLORSTATIC: {
      const HDC dc = reinterpret_cast<HDC>(wparam);
      const HWND control = reinterpret_cast<HWND>(lparam);
      // A disabled edit field asks as a static control does.
      for (const auto& field : fields_) {
        if (control == field->edit()) {
          SetTextColor(dc, carbon::kMuted);
          SetBkColor(dc, carbon::kDisabledBase);
          return reinterpret_cast<LRESULT>(carbon::DisabledBaseBrush());
        }
      }
      bool muted = false;
      for (const auto& field : fields_) {
        if (control == field->label()) muted = !IsWindowEnabled(field->edit());
      }
      SetTextColor(dc, muted ? carbon::kMuted : carbon::kText);
      SetBkColor(dc, carbon::kFace);
      return reinterpret_cast<LRESULT>(carbon::FaceBrush());
    }
    case WM_SETCURSOR:
      if (hourglass_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_GETMINMAXINFO: {
      // The designed client area stays reachable where the system's frame is thinner than the
      // one the minimum was made for.
      auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
      limits->ptMinTrackSize.x =
          std::min<LONG>(Scaled(layout::kMinimumWidth), Scaled(layout::kClientWidth) + frame_.cx);
      limits->ptMinTrackSize.y =
          std::min<LONG>(Scaled(layout::kMinimumHeight), Scaled(layout::kClientHeight) + frame_.cy);
      return 0;
    }
    case WM_DPICHANGED: {
      ApplyDpi(HIWORD(wparam));
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Layout();
      InvalidateRect(window_, nullptr, TRUE);
      return 0;
    }
    case WM_CLOSE:
      // A close asked for while a conversion runs (the close button and the system menu's Close
      // come here too) must not cut it off half-way.
      if (handlers_ != nullptr && handlers_->Busy()) return 0;
      DestroyWindow(window_);
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      window_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

// --- WindowView

std::string Tflintwick::FieldText(Field field) const {
  return platform::Utf8(WindowText(fields_[Index(field)]->edit()));
}

void Tflintwick::SetFieldText(Field field, const std::string& text) {
  SetWindowTextW(fields_[Index(field)]->edit(), platform::Wide(text).c_str());
}

void Tflintwick::SetFieldEnabled(Field field, bool enabled) {
  EnableWindow(fields_[Index(field)]->edit(), enabled);
}

void Tflintwick::SetButtonEnabled(Button button, bool enabled) {
  const HWND control = buttons_[Index(button)];
  // Disabling the focused control leaves the focus nowhere.
  if (!enabled && GetFocus() == control) focus_ = control;
  EnableWindow(control, enabled);
  if (enabled && control == focus_ && GetActiveWindow() == window_ &&
      (GetFocus() == nullptr || GetFocus() == window_)) {
    SetFocus(control);
  }
}

void Tflintwick::FocusButton(Button button) {
  focus_ = buttons_[Index(button)];
  // A window that is not active takes it when it is activated.
  if (GetActiveWindow() == window_) SetFocus(focus_);
}

void Tflintwick::SetInfoText(const std::string& text) {
  SetWindowTextW(linfo_, platform::Wide(text).c_str());
}

void Tflintwick::SetProgressVisible(bool visible) {
  ShowWindow(prog_, visible ? SW_SHOW : SW_HIDE);
}

epub::ProgressIndicator& Tflintwick::Progress() {
  return *progress_;
}

void Tflintwick::SetHourglassCursor(bool hourglass) {
  hourglass_ = hourglass;
  SetCursor(LoadCursorW(nullptr, hourglass ? IDC_WAIT : IDC_ARROW));
}

void Tflintwick::ProcessPendingEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The message loop ends the program once the conversion is over.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (!PreTranslate(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace lintwick::app
