// The native window, created for real on the display (Wine's on a virtual X server) and driven
// with real input and window messages: mouse clicks and typed text through SendInput, a dropped
// HDROP, F1 through the accelerator, the system menu's commands. A scripted prompter answers every
// box and dialog, and a fake stands in for Weftpress.
#include "app/win32/uflintwick.h"
// After windows.h, which they need.
#include <oleacc.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/wide.h"
#include "project/builtin_template.h"
#include "tests/app/win32/dialog_robot.h"
#include "tests/support/fake_guids.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_texts.h"

namespace lintwick::app {
namespace {

namespace fs = std::filesystem;
using lintwick::test::TempFolder;
using lintwick::test::WriteFile;
using platform::PathFromUtf8;
using test::DialogRobot;

namespace window_texts = lintwick::test::window_texts;

constexpr const char* kWeftpressProgram = "C:\\Program Files (x86)\\Weftpress 4\\wfp.exe";
constexpr const char* kComplete =
    "Conversion is complete: you can open the resulting project in Weftpress and compile it to "
    "an application.";
constexpr const char* kInvalidBook = "Invalid ePUB file or cannot access it.";
constexpr const char* kHelpPage = "https://www.ostrand-software.example/help/lintwick";

std::string Text(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return platform::Utf8(text);
}

// The control's place in its parent's client area.
RECT Place(HWND control) {
  RECT place;
  GetWindowRect(control, &place);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

bool SamePlace(const RECT& place, int left, int top, int width, int height) {
  return place.left == left && place.top == top && place.right - place.left == width &&
         place.bottom - place.top == height;
}

bool IsBold(HWND control) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  LOGFONTW description = {};
  GetObjectW(font, sizeof description, &description);
  return description.lfWeight >= FW_BOLD;
}

// What the system's accessibility interface, as a screen reader asks it, tells of the control
// itself.
struct AccessibleTexts {
  HRESULT name_result = E_FAIL;
  std::string name;
  std::string description;
  // The window that the object says it belongs to.
  HWND window = nullptr;
};

AccessibleTexts ReadAccessible(HWND control) {
  AccessibleTexts texts;
  IAccessible* accessible = nullptr;
  // By __uuidof: the import library of oleacc.dll links IID_IAccessible as code, not as the
  // interface's identifier.
  if (AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&accessible)) != S_OK) {
    ADD_FAILURE() << "no accessible object";
    return texts;
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  const auto read = [](BSTR text) {
    std::string read_text = platform::Utf8(text != nullptr ? text : L"");
    SysFreeString(text);
    return read_text;
  };
  BSTR name = nullptr;
  texts.name_result = accessible->get_accName(self, &name);
  texts.name = read(name);
  BSTR description = nullptr;
  accessible->get_accDescription(self, &description);
  texts.description = read(description);
  WindowFromAccessibleObject(accessible, &texts.window);
  accessible->Release();
  return texts;
}

// The size of `text` in `font` as the system measures it.
SIZE TextExtent(HFONT font, const std::wstring& text) {
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ old_font = SelectObject(screen, font);
  SIZE size = {};
  GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(screen, old_font);
  ReleaseDC(nullptr, screen);
  return size;
}

// The columns of `area` in `dc` from the first to the last that holds a pixel other than
// `background`: '#' for a column with such a pixel, '.' for one without; "" for none.
std::string InkColumns(HDC dc, const RECT& area, COLORREF background) {
  std::string columns;
  for (int x = area.left; x < area.right; ++x) {
    bool ink = false;
    for (int y = area.top; y < area.bottom && !ink; ++y) ink = GetPixel(dc, x, y) != background;
    columns += ink ? '#' : '.';
  }
  const std::size_t first = columns.find('#');
  if (first == std::string::npos) return "";
  return columns.substr(first, columns.rfind('#') - first + 1);
}

// The columns that the system draws of `text` in `font` and `colour` on `background`, alone on a
// bitmap of its own with room to spare around it.
std::string InkColumnsOfText(HFONT font, const std::wstring& text, COLORREF colour,
                             COLORREF background) {
  const SIZE size = TextExtent(font, text);
  const RECT area = {0, 0, size.cx + 16, size.cy + 8};
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, area.right, area.bottom);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  const HGDIOBJ old_font = SelectObject(dc, font);
  SetDCBrushColor(dc, background);
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  TextOutW(dc, 8, 4, text.c_str(), static_cast<int>(text.size()));
  std::string columns = InkColumns(dc, area, background);
  SelectObject(dc, old_font);
  SelectObject(dc, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return columns;
}

// Runs `act` while a conversion handles its pending messages: posts a message to a window of its
// own when the mouse button is released over `button`, just before the button reports its click;
// the message waits in the queue until the window handles pending messages, and `act` runs then.
class DuringConversion {
 public:
  DuringConversion(HWND button, std::function<void()> act) : button_(button), act_(std::move(act)) {
    probe_ =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    SetWindowSubclass(probe_, ProbeProc, 1, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(button_, ButtonProc, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  ~DuringConversion() {
    RemoveWindowSubclass(button_, ButtonProc, 1);
    DestroyWindow(probe_);
  }
  DuringConversion(const DuringConversion&) = delete;
  DuringConversion& operator=(const DuringConversion&) = delete;

 private:
  static LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                     UINT_PTR, DWORD_PTR self) {
    if (message == WM_LBUTTONUP) {
      PostMessageW(reinterpret_cast<DuringConversion*>(self)->probe_, WM_APP, 0, 0);
    }
    return DefSubclassProc(window, message, wparam, lparam);
  }
  static LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                    UINT_PTR, DWORD_PTR self) {
    if (message == WM_APP) {
      reinterpret_cast<DuringConversion*>(self)->act_();
      return 0;
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, ProbeProc, 1);
    return DefSubclassProc(window, message, wparam, lparam);
  }

  HWND button_;
  HWND probe_ = nullptr;
  std::function<void()> act_;
};

// A window of the program on the display, with a temporary folder that holds the sample book.
class NativeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    book_ = folder_.Path("Alice.epub");
    fs::copy_file(LINTWICK_SOURCE_DIR "/samples/sample.epub", PathFromUtf8(book_));
    weftpress_.Register(kWeftpressProgram);
    weftpress_.files.insert(kWeftpressProgram);
    Create();
  }

  enum class Dialogs { kScripted, kReal };

  // The window anew; with real dialogs its boxes and dialogs are the system's, for a robot to
  // answer.
  void Create(Dialogs dialogs = Dialogs::kScripted) {
    window_.reset();
    try {
      window_ = std::make_unique<Tflintwick>(
          GetModuleHandleW(nullptr), dialogs == Dialogs::kReal ? nullptr : &prompter_, weftpress_,
          ConversionServices{clock_, guids_, project::BuiltinTemplate(), folder_.Path("appdata")});
    } catch (const std::exception& error) {
      GTEST_SKIP() << "no display for windows: " << error.what();
    }
    window_->Show(SW_SHOWNORMAL);
    SetForegroundWindow(window_->hwnd());
    Pump();
  }

  HWND Control(const char* name) const {
    const HWND control = window_->Control(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // Handles what arrives for `milliseconds` as the program's message loop does.
  void Pump(int milliseconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (window_ != nullptr && window_->PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      Sleep(5);
    } while (std::chrono::steady_clock::now() < end);
  }

  // A left click in the middle of the control, as the mouse gives it.
  void Click(const char* name) {
    RECT place;
    GetWindowRect(Control(name), &place);
    const int x = (place.left + place.right) / 2;
    const int y = (place.top + place.bottom) / 2;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) input.type = INPUT_MOUSE;
    inputs[0].mi.dx = MulDiv(x, 65535, width - 1);
    inputs[0].mi.dy = MulDiv(y, 65535, height - 1);
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(3, inputs, sizeof(INPUT));
    Pump();
  }

  // The mouse moved onto the middle of the control, as the mouse moves it, no button pressed.
  void MoveMouseOnto(const char* name) {
    RECT place;
    GetWindowRect(Control(name), &place);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv((place.left + place.right) / 2, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv((place.top + place.bottom) / 2, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(INPUT));
    Pump();
  }

  // Handles what arrives until `done` holds, for three seconds at most; whether it held.
  bool WaitUntil(const std::function<bool()>& done) {
    for (int waited = 0; waited < 3000; waited += 60) {
      if (done()) return true;
      Pump();
    }
    return done();
  }

  void Key(WORD key) {
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
    Pump();
  }

  // The control focused as Tab would focus it.
  void Focus(const char* name) {
    SetFocus(Control(name));
    Pump();
  }

  // Types `text` into the focused control, character by character.
  void Type(const std::string& text) {
    std::vector<INPUT> inputs;
    for (const wchar_t c : platform::Wide(text)) {
      INPUT input = {};
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = c;
      input.ki.dwFlags = KEYEVENTF_UNICODE;
      inputs.push_back(input);
      input.ki.dwFlags |= KEYEVENTF_KEYUP;
      inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Pump();
  }

  // Replaces the field's text as a user does: click into it, select everything, type.
  void Retype(const char* field, const std::string& text) {
    Click(field);
    SendMessageW(Control(field), EM_SETSEL, 0, -1);
    if (text.empty()) {
      Key(VK_DELETE);
    } else {
      Type(text);
    }
  }

  // Files dropped on the window: a real HDROP in wide form, which the window releases.
  void Drop(const std::vector<std::string>& names) {
    std::wstring list;
    for (const std::string& name : names) list += platform::Wide(name) + L'\0';
    list += L'\0';
    const SIZE_T size = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = {100, 100};
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(),
                list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    PostMessageW(window_->hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    Pump();
  }

  void OpenBook() {
    prompter_.choices.push_back(book_);
    Click("Button1");
    ASSERT_EQ(Text(Control("fich")), folder_.Path("Alice.wfpx"));
    prompter_.boxes.clear();
    prompter_.file_dialogs.clear();
  }

  void ExpectConvertState(bool open_project) {
    for (const char* name :
         {"ttitle", "tauthor", "fich", "texe", "tsource", "templateedit", "Button1", "Button2",
          "bselwfp", "bselexe", "bselfold", "bseltemplate", "bhelp"}) {
      EXPECT_TRUE(IsWindowEnabled(Control(name))) << name;
    }
    EXPECT_EQ(IsWindowEnabled(Control("Button3")) != FALSE, open_project);
    EXPECT_FALSE(IsWindowVisible(Control("prog")));
    EXPECT_FALSE(window_->hourglass());
    EXPECT_EQ(Text(Control("linfo")), window_texts::kConvertInfo);
  }

  bool Exists(const std::string& relative) const {
    return fs::exists(PathFromUtf8(folder_.Path(relative)));
  }

  TempFolder folder_;
  std::string book_;
  test::ScriptedPrompter prompter_;
  test::FakeWeftpress weftpress_;
  lintwick::test::FixedClock clock_;
  lintwick::test::FixedGuids guids_;
  std::unique_ptr<Tflintwick> window_;
};

TEST_F(NativeWindow, IsLaidOutAsDesigned) {
  EXPECT_EQ(Text(window_->hwnd()), window_texts::kCaption);
  RECT client;
  GetClientRect(window_->hwnd(), &client);
  EXPECT_EQ(client.right, 656);
  EXPECT_EQ(client.bottom, 395);
  const struct {
    const char* name;
    int left, top, width, height;
  } places[] = {
      {"Button1", 323, 8, 97, 33},        {"Button2", 426, 8, 95, 33},
      {"Button3", 527, 8, 114, 33},       {"ttitle", 18, 77, 517, 21},
      {"tauthor", 18, 125, 517, 21},      {"fich", 18, 178, 517, 21},
      {"texe", 18, 229, 517, 21},         {"tsource", 18, 285, 517, 21},
      {"templateedit", 18, 343, 517, 21}, {"bselwfp", 555, 171, 85, 28},
      {"bselexe", 555, 222, 85, 28},      {"bselfold", 555, 278, 85, 28},
      {"bseltemplate", 555, 336, 85, 28}, {"prog", 323, 47, 317, 17},
      {"bhelp", 555, 74, 85, 28},         {"linfo", 18, 8, 299, 33},
  };
  for (const auto& p : places) {
    const RECT at = Place(Control(p.name));
    EXPECT_TRUE(SamePlace(at, p.left, p.top, p.width, p.height))
        << p.name << " at " << at.left << "," << at.top << " " << at.right - at.left << "x"
        << at.bottom - at.top;
  }
  for (const window_texts::ButtonText& button : window_texts::kButtons) {
    EXPECT_EQ(Text(Control(button.name)), button.caption) << button.name;
  }
  EXPECT_EQ(Text(Control("prog")), "");
  EXPECT_EQ(Text(Control("linfo")), window_texts::kSelectInfo);
  const auto& fields = window_texts::kFields;
  const int tops[] = {77, 125, 178, 229, 285, 343};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    SCOPED_TRACE(fields[i].name);
    EXPECT_EQ(Text(Control(fields[i].name)), "");
    const std::string label = std::string(fields[i].name) + "Label";
    const RECT at = Place(Control(label.c_str()));
    EXPECT_EQ(Text(Control(label.c_str())), fields[i].label);
    EXPECT_EQ(at.left, 18);
    EXPECT_LE(at.bottom, tops[i]);
    EXPECT_GT(at.top, i == 0 ? 41 : tops[i - 1] + 21);
    wchar_t banner[64] = {};
    SendMessageW(Control(fields[i].name), EM_GETCUEBANNER, reinterpret_cast<WPARAM>(banner), 64);
    EXPECT_EQ(platform::Utf8(banner), fields[i].placeholder);
  }
  MINMAXINFO limits = {};
  SendMessageW(window_->hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  // 670 by 430 outside, unless the system's frame is so thin that the window as designed is
  // smaller (Wine's frame is).
  RECT outer;
  GetWindowRect(window_->hwnd(), &outer);
  EXPECT_EQ(limits.ptMinTrackSize.x, std::min<LONG>(670, outer.right - outer.left));
  EXPECT_EQ(limits.ptMinTrackSize.y, std::min<LONG>(430, outer.bottom - outer.top));
}

TEST_F(NativeWindow, TheBrowseButtonsExplainThemselves) {
  const HWND tooltip = window_->Tooltip();
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 4);
  for (const window_texts::ButtonText& button : window_texts::kButtons) {
    wchar_t text[128] = {};
    TOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = window_->hwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(Control(button.name));
    tool.lpszText = text;
    SendMessageW(tooltip, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(platform::Utf8(text), button.tooltip) << button.name;
  }
}

// Each "Browse..." button's tip, shown by resting the mouse on the button, holds its whole text
// in the font it is drawn in, at 96 DPI and at 144: the tip's inside is as wide as the text that
// the system measures in the tip's own font, and the tip draws what the system draws of the text
// alone in that font.
TEST_F(NativeWindow, EveryTooltipShowsItsWholeText) {
  OpenBook();
  const HWND tooltip = window_->Tooltip();
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(std::to_string(dpi) + " DPI");
    if (dpi != 96) {
      RECT outer;
      GetWindowRect(window_->hwnd(), &outer);
      RECT suggested = {outer.left, outer.top, outer.left + 1000, outer.top + 640};
      SendMessageW(window_->hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
      Pump();
    }
    for (const window_texts::ButtonText& button : window_texts::kButtons) {
      if (*button.tooltip == '\0') continue;
      SCOPED_TRACE(button.name);
      // Away onto the instruction text, which has no tip, then onto the button.
      MoveMouseOnto("linfo");
      ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(tooltip) == FALSE; }));
      MoveMouseOnto(button.name);
      ASSERT_TRUE(WaitUntil([&] {
        TOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        return IsWindowVisible(tooltip) != FALSE &&
               SendMessageW(tooltip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) &&
               tool.uId == reinterpret_cast<UINT_PTR>(Control(button.name));
      }));

      const auto font = reinterpret_cast<HFONT>(SendMessageW(tooltip, WM_GETFONT, 0, 0));
      LOGFONTW description = {};
      GetObjectW(font, sizeof description, &description);
      // Tahoma 8 points: 11 pixels at 96 DPI, 16 at 144.
      EXPECT_EQ(description.lfHeight, dpi == 96 ? -11 : -16);
      const std::wstring text = platform::Wide(button.tooltip);
      const SIZE measured = TextExtent(font, text);

      RECT inside;
      GetClientRect(tooltip, &inside);
      EXPECT_GE(inside.right, measured.cx);
      EXPECT_GE(inside.bottom, measured.cy);
      // The theme's text on its base colour.
      constexpr COLORREF kTipText = RGB(0xe4, 0xe6, 0xea);
      constexpr COLORREF kTipBackground = RGB(0x1e, 0x1f, 0x22);
      RedrawWindow(tooltip, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      const HDC dc = GetDC(tooltip);
      const std::string shown = InkColumns(dc, inside, kTipBackground);
      ReleaseDC(tooltip, dc);
      // Column by column what the system draws of the text alone: a letter cut off, or the text
      // in a wider font than the tip was sized for, shows as a difference.
      EXPECT_EQ(shown, InkColumnsOfText(font, text, kTipText, kTipBackground));
    }
  }
  // Where no tip shows, for what comes next on the display.
  MoveMouseOnto("linfo");
}

// The program's resources as lintwick.exe has them: the built-in template exactly once, the
// icon and the version.
TEST(ProgramResources, TheTemplateIsThereOnceBesideIconAndVersion) {
  const HMODULE program = GetModuleHandleW(nullptr);
  int languages = 0;
  EnumResourceLanguagesW(
      program, MAKEINTRESOURCEW(10) /* RT_RCDATA */, L"TPL",
      [](HMODULE, LPCWSTR, LPCWSTR, WORD, LONG_PTR count) -> BOOL {
        ++*reinterpret_cast<int*>(count);
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&languages));
  EXPECT_EQ(languages, 1);
  EXPECT_NE(FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */),
            nullptr);
  EXPECT_NE(FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16) /* RT_VERSION */),
            nullptr);
  EXPECT_NE(FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */),
            nullptr);
}

TEST_F(NativeWindow, AResizeStretchesTheFieldsAndMovesTheRightButtons) {
  RECT outer;
  GetWindowRect(window_->hwnd(), &outer);
  SetWindowPos(window_->hwnd(), nullptr, 0, 0, outer.right - outer.left + 200,
               outer.bottom - outer.top + 100, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  EXPECT_TRUE(SamePlace(Place(Control("ttitle")), 18, 77, 717, 21));
  EXPECT_TRUE(SamePlace(Place(Control("templateedit")), 18, 343, 717, 21));
  EXPECT_TRUE(SamePlace(Place(Control("bselwfp")), 755, 171, 85, 28));
  EXPECT_TRUE(SamePlace(Place(Control("bhelp")), 755, 74, 85, 28));
  EXPECT_TRUE(SamePlace(Place(Control("Button3")), 527, 8, 114, 33));
  EXPECT_TRUE(SamePlace(Place(Control("prog")), 323, 47, 317, 17));
}

// The system tells a per-monitor aware window of a new DPI with WM_DPICHANGED; every figure of
// the layout scales from its 96-DPI value, and the font grows with it.
TEST_F(NativeWindow, ANewDpiScalesTheLayout) {
  RECT outer;
  GetWindowRect(window_->hwnd(), &outer);
  RECT suggested = {outer.left, outer.top, outer.left + 1000, outer.top + 640};
  SendMessageW(window_->hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144),
               reinterpret_cast<LPARAM>(&suggested));
  Pump();
  RECT client;
  GetClientRect(window_->hwnd(), &client);
  const int stretch = client.right - 984;  // 656 at 144 DPI
  // Halves round away from zero: 323 x 1.5 = 484.5 gives 485.
  EXPECT_TRUE(SamePlace(Place(Control("Button1")), 485, 12, 146, 50));
  EXPECT_TRUE(SamePlace(Place(Control("ttitle")), 27, 116, 776 + stretch, 32));
  EXPECT_TRUE(SamePlace(Place(Control("bselwfp")), 833 + stretch, 257, 128, 42));
  LOGFONTW font = {};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control("ttitle"), WM_GETFONT, 0, 0)),
             sizeof font, &font);
  EXPECT_EQ(font.lfHeight, -16);  // 8 points at 144 DPI
  EXPECT_EQ(platform::Utf8(font.lfFaceName), "Tahoma");
}

TEST_F(NativeWindow, TheTabOrderFollowsTheTable) {
  OpenBook();
  const char* order[] = {"Button1", "Button2",  "Button3",      "ttitle",       "tauthor",
                         "fich",    "texe",     "tsource",      "templateedit", "bselwfp",
                         "bselexe", "bselfold", "bseltemplate", "bhelp"};
  // The controls that take the Tab key, in the order the navigation visits them, disabled
  // ones included.
  std::vector<HWND> stops;
  for (HWND child = GetWindow(window_->hwnd(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0) stops.push_back(child);
  }
  ASSERT_EQ(stops.size(), std::size(order));
  for (std::size_t i = 0; i < std::size(order); ++i)
    EXPECT_EQ(stops[i], Control(order[i])) << order[i];
  // Tab skips the disabled "3) Open Project": from "2) Convert" to the title.
  EXPECT_EQ(GetFocus(), Control("Button2"));
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), Control("ttitle"));
}

TEST_F(NativeWindow, TheSystemMenuStartsWithHelpAndAbout) {
  const HMENU menu = GetSystemMenu(window_->hwnd(), FALSE);
  wchar_t text[64] = {};
  GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
  EXPECT_EQ(platform::Utf8(text),
            std::string(window_texts::kHelpEntry) + "\t" + window_texts::kHelpShortcut);
  GetMenuStringW(menu, 1, text, 64, MF_BYPOSITION);
  EXPECT_EQ(platform::Utf8(text), window_texts::kAboutEntry);
  EXPECT_TRUE((GetMenuState(menu, 2, MF_BYPOSITION) & MF_SEPARATOR) != 0);

  PostMessageW(window_->hwnd(), WM_SYSCOMMAND, GetMenuItemID(menu, 0), 0);
  PostMessageW(window_->hwnd(), WM_SYSCOMMAND, GetMenuItemID(menu, 1), 0);
  Pump();
  EXPECT_EQ(weftpress_.pages, std::vector<std::string>{kHelpPage});
  ASSERT_EQ(prompter_.boxes.size(), 1u);
  EXPECT_EQ(prompter_.boxes[0].caption, "Lintwick");
  EXPECT_EQ(prompter_.boxes[0].text.rfind("Lintwick version 1.0\r\n", 0), 0u);
}

TEST_F(NativeWindow, HelpComesFromTheButtonF1AndAltH) {
  Click("bhelp");
  Key(VK_F1);
  // "&Help": Alt+H presses the button.
  INPUT inputs[4] = {};
  for (INPUT& input : inputs) input.type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = inputs[3].ki.wVk = VK_MENU;
  inputs[1].ki.wVk = inputs[2].ki.wVk = 'H';
  inputs[2].ki.dwFlags = inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(4, inputs, sizeof(INPUT));
  Pump();
  EXPECT_EQ(weftpress_.pages, std::vector<std::string>(3, kHelpPage));
}

TEST_F(NativeWindow, OpenTypeConvertAndOpenProject) {
  EXPECT_FALSE(IsWindowEnabled(Control("ttitle")));
  EXPECT_FALSE(IsWindowEnabled(Control("Button2")));
  OpenBook();
  EXPECT_EQ(Text(Control("ttitle")), "The Lamplighter's Almanac");
  EXPECT_EQ(Text(Control("tsource")), folder_.Path("AliceSource/"));
  ExpectConvertState(false);
  EXPECT_EQ(GetFocus(), Control("Button2"));

  // The label of the focused field is bold, the others not.
  Retype("ttitle", "A Typed Title");
  EXPECT_EQ(Text(Control("ttitle")), "A Typed Title");
  EXPECT_TRUE(IsBold(Control("ttitleLabel")));
  EXPECT_FALSE(IsBold(Control("tauthorLabel")));

  // What the window looks like while the conversion runs: seen by a message that was waiting
  // when "2) Convert" was clicked, handled once just before the extraction.
  struct Moment {
    bool hourglass;
    bool bar_visible;
    bool convert_enabled;
    bool extracted;
  };
  std::vector<Moment> seen;
  const DuringConversion probe(Control("Button2"), [&] {
    seen.push_back({window_->hourglass(), IsWindowVisible(Control("prog")) != FALSE,
                    IsWindowEnabled(Control("Button2")) != FALSE, Exists("AliceSource")});
  });
  bool bar_at_box = false;
  bool hourglass_at_box = true;
  prompter_.on_show = [&](const MessageBox&) {
    bar_at_box = IsWindowVisible(Control("prog")) != FALSE;
    hourglass_at_box = window_->hourglass();
  };
  Click("Button2");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].hourglass);
  EXPECT_TRUE(seen[0].bar_visible);
  EXPECT_FALSE(seen[0].convert_enabled);
  EXPECT_FALSE(seen[0].extracted);
  EXPECT_FALSE(IsBold(Control("ttitleLabel")));
  ASSERT_EQ(prompter_.boxes.size(), 1u);
  EXPECT_EQ(prompter_.boxes[0], PlainBox(kComplete));
  EXPECT_TRUE(bar_at_box);
  EXPECT_FALSE(hourglass_at_box);
  EXPECT_TRUE(Exists("Alice.wfpx"));
  EXPECT_TRUE(Exists("AliceSource/Text/chapter1.xhtml"));
  const auto position = SendMessageW(Control("prog"), PBM_GETPOS, 0, 0);
  EXPECT_GT(position, 0);
  EXPECT_EQ(position, SendMessageW(Control("prog"), PBM_GETRANGE, FALSE, 0));
  ExpectConvertState(true);

  Click("Button3");
  ASSERT_EQ(weftpress_.started.size(), 1u);
  EXPECT_EQ(weftpress_.started[0].first, kWeftpressProgram);
  EXPECT_EQ(weftpress_.started[0].second, folder_.Path("Alice.wfpx"));
}

// A close asked for while the conversion runs must not cut it off: neither WM_CLOSE, as another
// program or the desktop's logging out sends it, nor the system menu's Close. The window stays and
// the conversion ends whole; once it is over, a close ends the window.
TEST_F(NativeWindow, ACloseDuringTheConversionIsRefused) {
  const struct {
    const char* name;
    UINT message;
    WPARAM wparam;
  } closes[] = {{"WM_CLOSE", WM_CLOSE, 0}, {"the system menu's Close", WM_SYSCOMMAND, SC_CLOSE}};
  for (const auto& close : closes) {
    SCOPED_TRACE(close.name);
    // Also keeps the clicks on "2) Convert" from making a double click.
    OpenBook();
    bool asked = false;
    bool stayed = false;
    {
      const DuringConversion during(Control("Button2"), [&] {
        asked = true;
        SendMessageW(window_->hwnd(), close.message, close.wparam, 0);
        stayed = window_->hwnd() != nullptr && IsWindowVisible(window_->hwnd());
      });
      Click("Button2");
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stayed);
    ASSERT_NE(window_->hwnd(), nullptr);
    EXPECT_EQ(prompter_.boxes, std::vector{PlainBox(kComplete)});
    ExpectConvertState(true);
  }
  SendMessageW(window_->hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(window_->hwnd(), nullptr);
  // The quit message the close posted.
  Pump();
}

TEST_F(NativeWindow, ADropOpensTheFirstFile) {
  fs::copy_file(PathFromUtf8(book_), PathFromUtf8(folder_.Path("Second.epub")));
  Drop({folder_.Path("Second.epub"), book_});
  EXPECT_TRUE(prompter_.file_dialogs.empty());
  EXPECT_TRUE(prompter_.boxes.empty());
  EXPECT_EQ(Text(Control("fich")), folder_.Path("Second.wfpx"));
  ExpectConvertState(false);
  // The dropped book is preselected in the next dialog.
  prompter_.choices.push_back(std::nullopt);
  Click("Button1");
  ASSERT_EQ(prompter_.file_dialogs.size(), 1u);
  EXPECT_EQ(prompter_.file_dialogs[0].file_name, folder_.Path("Second.epub"));
}

// Bad input leaves the window usable and writes nothing.
TEST_F(NativeWindow, BadDropsAndTemplatesAreRefusedWithTheirMessages) {
  fs::create_directories(PathFromUtf8(folder_.Path("folder.epub")));
  WriteFile(folder_.Path("text.epub"), "plain text, no archive");
  Drop({folder_.Path("folder.epub")});
  Drop({folder_.Path("text.epub")});
  ASSERT_EQ(prompter_.boxes.size(), 2u);
  EXPECT_EQ(prompter_.boxes[0], ErrorBox("Invalid ePUB file or cannot access it"));
  EXPECT_EQ(prompter_.boxes[1].text, kInvalidBook);
  EXPECT_FALSE(IsWindowEnabled(Control("Button2")));
  EXPECT_EQ(Text(Control("ttitle")), "");

  prompter_.boxes.clear();
  OpenBook();
  WriteFile(folder_.Path("not a project.wfpx"), "no archive");
  Retype("templateedit", folder_.Path("not a project.wfpx"));
  Click("Button2");
  ASSERT_EQ(prompter_.boxes.size(), 1u);
  EXPECT_EQ(prompter_.boxes[0], FatalErrorBox("Error: this project file is invalid (error: 0A)"));
  EXPECT_FALSE(Exists("AliceSource"));
  EXPECT_FALSE(Exists("Alice.wfpx"));
  ExpectConvertState(false);
}

TEST_F(NativeWindow, PathsWithSpacesAndNonAsciiLettersConvert) {
  const std::string folder = folder_.Path("Mes livres \xc3\xa9t\xc3\xa9 \xe6\x9b\xb8");
  fs::create_directories(PathFromUtf8(folder));
  const std::string book = folder + "\\L\xc3\xa9on.epub";
  fs::copy_file(PathFromUtf8(book_), PathFromUtf8(book));
  Drop({book});
  EXPECT_EQ(Text(Control("fich")), folder + "\\L\xc3\xa9on.wfpx");
  Click("Button2");
  ASSERT_EQ(prompter_.boxes.size(), 1u);
  EXPECT_EQ(prompter_.boxes[0].text, kComplete);
  EXPECT_TRUE(fs::is_regular_file(PathFromUtf8(folder + "\\L\xc3\xa9on.wfpx")));
  EXPECT_TRUE(
      fs::is_regular_file(PathFromUtf8(folder + "\\L\xc3\xa9onSource\\Text\\chapter1.xhtml")));
}

// A source folder where nothing can be made: the extraction's message, nothing written, the
// window usable for the next try.
TEST_F(NativeWindow, AnUnwritableSourceFolderIsReportedAndTheWindowStaysUsable) {
  OpenBook();
  // Wine's Z: drive is the Unix root; /proc takes no folder of ours, whoever we run as.
  Retype("tsource", "Z:\\proc\\lintwick-source\\");
  Click("Button2");
  ASSERT_EQ(prompter_.boxes.size(), 1u);
  EXPECT_EQ(prompter_.boxes[0].caption, "Lintwick");
  EXPECT_EQ(prompter_.boxes[0].icon, BoxIcon::kError);
  EXPECT_FALSE(Exists("Alice.wfpx"));
  ExpectConvertState(false);

  prompter_.boxes.clear();
  Retype("tsource", folder_.Path("AliceSource/"));
  Click("Button2");
  ASSERT_EQ(prompter_.boxes.size(), 1u);
  EXPECT_EQ(prompter_.boxes[0].text, kComplete);
}

// Return presses the focused button, as Space does; in a field it presses "2) Convert", the
// step that takes the fields.
TEST_F(NativeWindow, ReturnPressesTheFocusedButtonAndConvertsFromAField) {
  OpenBook();
  const auto dialog_named = [this](const char* name) {
    return prompter_.file_dialogs.size() == 1 && prompter_.file_dialogs[0].name == name;
  };
  const struct {
    const char* focus;
    std::function<bool()> pressed;
  } cases[] = {
      {"ttitle", [&] { return prompter_.boxes == std::vector{PlainBox(kComplete)}; }},
      {"Button2", [&] { return prompter_.boxes == std::vector{PlainBox(kComplete)}; }},
      {"Button3", [&] { return weftpress_.started.size() == 1; }},
      {"Button1", [&] { return dialog_named("oepub"); }},
      {"bselwfp", [&] { return dialog_named("swfp"); }},
      {"bselexe", [&] { return dialog_named("spack"); }},
      {"bselfold", [&] { return prompter_.folder_requests.size() == 1; }},
      {"bseltemplate", [&] { return dialog_named("owfp"); }},
      {"bhelp", [&] { return weftpress_.pages == std::vector<std::string>{kHelpPage}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus);
    prompter_.boxes.clear();
    prompter_.file_dialogs.clear();
    prompter_.folder_requests.clear();
    Focus(c.focus);
    ASSERT_EQ(GetFocus(), Control(c.focus));
    Key(VK_RETURN);
    EXPECT_TRUE(c.pressed());
  }
}

// The focus goes to the step to take next, and real boxes in between do not take it away.
TEST_F(NativeWindow, TheFocusGoesToTheNextStep) {
  Create(Dialogs::kReal);
  EXPECT_EQ(GetFocus(), Control("Button1"));
  Drop({book_});
  EXPECT_EQ(GetFocus(), Control("Button2"));
  {
    DialogRobot robot(DialogRobot::Press(IDOK));
    Click("Button2");
    EXPECT_TRUE(robot.acted());
  }
  EXPECT_TRUE(Exists("Alice.wfpx"));
  EXPECT_EQ(GetFocus(), Control("Button3"));
  WriteFile(folder_.Path("text.epub"), "plain text, no archive");
  {
    DialogRobot robot(DialogRobot::Press(IDOK));
    Drop({folder_.Path("text.epub")});
    EXPECT_TRUE(robot.acted());
  }
  EXPECT_EQ(GetFocus(), Control("Button1"));
}

// Every dialog and box leaves the focus where it found it, as when the user switches to another
// window and back; the system's own dialogs, answered by a robot.
TEST_F(NativeWindow, TheFocusComesBackAfterEveryDialogAndBox) {
  Create(Dialogs::kReal);
  Drop({book_});
  using Acts = std::deque<DialogRobot::Act>;
  const DialogRobot::Act cancel = DialogRobot::Press(IDCANCEL);
  const DialogRobot::Act ok = DialogRobot::Press(IDOK);
  const std::string project = folder_.Path("Moby.wfpx");
  const DialogRobot::Act choose_project = [&](HWND dialog) {
    // The file name box of the dialog (cmb13), then its OK button.
    SetDlgItemTextW(dialog, 0x47c, platform::Wide(project).c_str());
    return PostMessageW(dialog, WM_COMMAND, IDOK, 0) != 0;
  };
  const auto space = [this] { Key(VK_SPACE); };
  const struct {
    const char* name;
    const char* focus;
    std::function<void()> action;
    Acts acts;
  } cases[] = {
      {"open dialog", "Button1", space, {cancel}},
      {"project dialog", "bselwfp", space, {cancel}},
      {"project dialog and question", "bselwfp", space, {choose_project, DialogRobot::Press(IDNO)}},
      {"program dialog", "bselexe", space, {cancel}},
      {"folder browser", "bselfold", space, {cancel}},
      {"template dialog", "bseltemplate", space, {cancel}},
      {"about box",
       "tauthor",
       [this] {
         const HMENU menu = GetSystemMenu(window_->hwnd(), FALSE);
         PostMessageW(window_->hwnd(), WM_SYSCOMMAND, GetMenuItemID(menu, 1), 0);
         Pump();
       },
       {ok}},
      {"error box of a conversion started in a field",
       "ttitle",
       [this] {
         SetWindowTextW(Control("ttitle"), L"");
         Key(VK_RETURN);
       },
       {ok}},
      {"error box of a conversion started by its button",
       "Button2",
       [this] {
         SetWindowTextW(Control("ttitle"), L"");
         Key(VK_SPACE);
       },
       {ok}},
      {"another window in front",
       "texe",
       [this] {
         const HWND other =
             CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                             100, nullptr, nullptr, nullptr, nullptr);
         SetForegroundWindow(other);
         Pump();
         EXPECT_NE(GetActiveWindow(), window_->hwnd());
         DestroyWindow(other);
         SetForegroundWindow(window_->hwnd());
         Pump();
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Focus(c.focus);
    ASSERT_EQ(GetFocus(), Control(c.focus));
    DialogRobot robot(c.acts);
    c.action();
    EXPECT_TRUE(robot.acted());
    EXPECT_EQ(GetActiveWindow(), window_->hwnd());
    EXPECT_EQ(GetFocus(), Control(c.focus));
  }
  EXPECT_EQ(Text(Control("fich")), project);
}

// Weftpress missing: the question comes before the window shows, unowned (an owned window has no
// taskbar button), in front, and then the window has its focus where it belongs.
TEST_F(NativeWindow, TheStartUpQuestionHasATaskbarButtonAndTheForeground) {
  window_.reset();
  weftpress_.registry.clear();
  std::wstring caption;
  HWND box = nullptr;
  HWND owner = reinterpret_cast<HWND>(-1);
  LONG_PTR extended_style = -1;
  HWND foreground = nullptr;
  bool program_window_shown = true;
  DialogRobot robot([&](HWND dialog) {
    box = dialog;
    caption = test::DialogText(dialog);
    owner = GetWindow(dialog, GW_OWNER);
    extended_style = GetWindowLongPtrW(dialog, GWL_EXSTYLE);
    foreground = GetForegroundWindow();
    const HWND program_window =
        FindWindowW(nullptr, platform::Wide(window_texts::kCaption).c_str());
    program_window_shown = program_window != nullptr && IsWindowVisible(program_window);
    return PostMessageW(dialog, WM_COMMAND, IDNO, 0) != 0;
  });
  Create(Dialogs::kReal);
  ASSERT_TRUE(robot.acted());
  EXPECT_EQ(caption, L"Missing Weftpress");
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(extended_style & WS_EX_TOOLWINDOW, 0);
  EXPECT_EQ(foreground, box);
  EXPECT_FALSE(program_window_shown);
  EXPECT_TRUE(weftpress_.pages.empty());
  EXPECT_EQ(GetFocus(), Control("Button1"));
}

// The names that a screen reader reads, through the system's accessibility interface: a field is
// named by its label, a button by its caption without the "&".
TEST_F(NativeWindow, EveryControlHasTheNameAScreenReaderReads) {
  OpenBook();
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  std::vector<std::pair<std::string, std::string>> names = {{"linfo", window_texts::kConvertInfo}};
  for (const auto& field : window_texts::kFields) names.emplace_back(field.name, field.label);
  for (const auto& button : window_texts::kButtons) {
    names.emplace_back(button.name, window_texts::Spoken(button.caption));
  }
  for (const auto& [control, expected] : names) {
    SCOPED_TRACE(control);
    const AccessibleTexts texts = ReadAccessible(Control(control.c_str()));
    EXPECT_EQ(texts.name_result, S_OK);
    EXPECT_EQ(texts.name, expected);
  }
  CoUninitialize();
}

// The four "Browse..." buttons share their name; a screen reader tells them apart by the
// description read after it, each one's tooltip. The other buttons have none. Read while the
// buttons are disabled, as the window starts, and once a book is open; each object tells its
// button as its window, as the system's own objects do.
TEST_F(NativeWindow, TheBrowseButtonsAreDescribedByTheirTooltips) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  for (const bool book_open : {false, true}) {
    SCOPED_TRACE(book_open ? "a book open" : "no book open");
    if (book_open) OpenBook();
    for (const window_texts::ButtonText& button : window_texts::kButtons) {
      SCOPED_TRACE(button.name);
      const AccessibleTexts texts = ReadAccessible(Control(button.name));
      EXPECT_EQ(texts.name, window_texts::Spoken(button.caption));
      EXPECT_EQ(texts.description, button.tooltip);
      EXPECT_EQ(texts.window, Control(button.name));
    }
  }
  CoUninitialize();
}

// The cue "No template used" reads as a hint, not as content: drawn in the theme's disabled text
// colour #7A7E85 while the field is disabled (like its label then) and while it is enabled, and
// nothing of it brighter.
TEST_F(NativeWindow, TheCueIsMutedInBothStates) {
  constexpr COLORREF kDisabledText = RGB(0x7a, 0x7e, 0x85);
  // How often the colour occurs in the control's client area, and whether any pixel has a
  // channel brighter than it.
  const auto look = [](HWND control) {
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    RECT area;
    GetClientRect(control, &area);
    const HDC dc = GetDC(control);
    int found = 0;
    bool brighter = false;
    for (int y = 0; y < area.bottom; ++y) {
      for (int x = 0; x < area.right; ++x) {
        const COLORREF pixel = GetPixel(dc, x, y);
        found += pixel == kDisabledText;
        brighter = brighter || GetRValue(pixel) > GetRValue(kDisabledText) ||
                   GetGValue(pixel) > GetGValue(kDisabledText) ||
                   GetBValue(pixel) > GetBValue(kDisabledText);
      }
    }
    ReleaseDC(control, dc);
    return std::pair{found, brighter};
  };
  for (const bool enabled : {false, true}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    if (enabled) OpenBook();
    ASSERT_EQ(IsWindowEnabled(Control("templateedit")) != FALSE, enabled);
    ASSERT_NE(GetFocus(), Control("templateedit"));
    const auto [cue, cue_brighter] = look(Control("templateedit"));
    EXPECT_GT(cue, 20);
    EXPECT_FALSE(cue_brighter);
    if (!enabled) {
      const auto [label, label_brighter] = look(Control("templateeditLabel"));
      EXPECT_GT(label, 20);
      EXPECT_FALSE(label_brighter);
    }
  }
}

}  // namespace
}  // namespace lintwick::app
