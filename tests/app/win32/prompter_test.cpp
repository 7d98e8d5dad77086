// What the native prompter hands to the system's dialogs and boxes, and what it takes back from
// them: the real dialogs are shown, and a timer of the test acts on them as a user would.
#include "app/win32/win32_prompter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/file_chooser.h"
#include "app/message_box.h"
#include "platform/win32/wide.h"
#include "tests/support/temp_folder.h"

namespace lintwick::app {
namespace {

TEST(Win32Prompter, FiltersBecomeNullSeparatedPairs) {
  using namespace std::string_literals;
  EXPECT_EQ(DialogFilter("Ebook Files (*.epub)|*.epub|All Files (*.*)|*.*"),
            L"Ebook Files (*.epub)\0*.epub\0All Files (*.*)\0*.*\0\0"s);
  EXPECT_EQ(DialogFilter("Weftpress Project Files (*.wfpx)|*.wfpx|All Files (*.*)|*.*|"),
            L"Weftpress Project Files (*.wfpx)\0*.wfpx\0All Files (*.*)\0*.*\0\0"s);
  EXPECT_EQ(DialogFilter(""), L"\0\0"s);
}

TEST(Win32Prompter, DefaultExtensionsLoseTheirPattern) {
  EXPECT_EQ(DefaultExtension("*.epub"), L"epub");
  EXPECT_EQ(DefaultExtension("*.wfpx"), L"wfpx");
  EXPECT_EQ(DefaultExtension("exe"), L"exe");
}

TEST(Win32Prompter, BoxesTakeTheirIconsAndButtons) {
  EXPECT_EQ(MessageBoxFlags(ErrorBox("x")), static_cast<UINT>(MB_OK | MB_ICONERROR));
  EXPECT_EQ(MessageBoxFlags(FatalErrorBox("x")), static_cast<UINT>(MB_OK | MB_ICONERROR));
  EXPECT_EQ(MessageBoxFlags(PlainBox("x")), static_cast<UINT>(MB_OK));
  EXPECT_EQ(MessageBoxFlags(QuestionBox("c", "x")), static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(MessageBoxFlags(WarningBox("c", "x")), static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
}

std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

// The first dialog of this thread that shows while a modal call runs, handed to `act` at every
// tick of a timer until `act` says it is done. The dialog's own message loop runs the timer.
class DialogRobot {
 public:
  explicit DialogRobot(std::function<bool(HWND)> act) : act_(std::move(act)) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 50, Tick);
  }
  ~DialogRobot() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  DialogRobot(const DialogRobot&) = delete;
  DialogRobot& operator=(const DialogRobot&) = delete;

  bool acted() const { return acted_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (current_ == nullptr || current_->acted_) return;
    HWND dialog = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
          wchar_t name[16] = {};
          GetClassNameW(window, name, 16);
          if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
          *reinterpret_cast<HWND*>(found) = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr) return;
    current_->acted_ = current_->act_(dialog);
    // A dialog that never gets where `act` waits for is cancelled, so that the test fails
    // instead of waiting for ever.
    if (!current_->acted_ && ++current_->ticks_ > kPatienceTicks) {
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      current_->acted_ = true;
    }
  }

  static constexpr int kPatienceTicks = 200;  // ten seconds
  static inline DialogRobot* current_ = nullptr;
  std::function<bool(HWND)> act_;
  UINT_PTR timer_ = 0;
  int ticks_ = 0;
  bool acted_ = false;
};

// The child window of `dialog` that shows `text`, if any.
HWND ChildWithText(HWND dialog, const std::wstring& text) {
  struct Search {
    std::wstring text;
    HWND found = nullptr;
  } search{text};
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        if (WindowText(child) != search->text) return TRUE;
        search->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class RealDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr, nullptr, nullptr);
    if (owner_ == nullptr) GTEST_SKIP() << "no display for windows";
  }
  void TearDown() override {
    if (owner_ != nullptr) DestroyWindow(owner_);
  }

  HWND owner_ = nullptr;
};

TEST_F(RealDialogs, AQuestionBoxShowsItsCaptionAndTextAndGivesTheAnswer) {
  Win32Prompter prompter(owner_);
  std::wstring caption;
  bool text_shown = false;
  DialogRobot robot([&](HWND box) {
    caption = WindowText(box);
    text_shown = ChildWithText(box, L"Update other fields automatically?") != nullptr;
    PostMessageW(box, WM_COMMAND, IDNO, 0);
    return true;
  });
  EXPECT_EQ(prompter.Show(QuestionBox("User Confirmation", "Update other fields automatically?")),
            BoxAnswer::kNo);
  EXPECT_TRUE(robot.acted());
  EXPECT_EQ(caption, L"User Confirmation");
  EXPECT_TRUE(text_shown);
}

TEST_F(RealDialogs, TheOpenDialogShowsItsTitleAndReturnsTheChosenFile) {
  lintwick::test::TempFolder folder;
  const std::string book = folder.Path("Alice in \xc3\xa9t\xc3\xa9.epub");
  lintwick::test::WriteFile(book, "PK");
  Win32Prompter prompter(owner_);
  FileChooser oepub = MakeOepub();
  std::wstring title;
  DialogRobot robot([&](HWND dialog) {
    title = WindowText(dialog);
    // The file name box of the dialog (cmb13), then its OK button.
    SetDlgItemTextW(dialog, 0x47c, platform::Wide(book).c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return true;
  });
  ASSERT_TRUE(prompter.ChooseFile(oepub));
  EXPECT_EQ(title, L"Open EPUB Ebook File");
  EXPECT_EQ(oepub.file_name, book);
}

TEST_F(RealDialogs, TheSaveDialogAddsTheDefaultExtension) {
  lintwick::test::TempFolder folder;
  Win32Prompter prompter(owner_);
  FileChooser swfp = MakeSwfp();
  DialogRobot robot([&](HWND dialog) {
    SetDlgItemTextW(dialog, 0x47c, platform::Wide(folder.Path("Moby")).c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return true;
  });
  ASSERT_TRUE(prompter.ChooseFile(swfp));
  EXPECT_EQ(swfp.file_name, folder.Path("Moby.wfpx"));
}

TEST_F(RealDialogs, ACancelledDialogLeavesTheChooserAsItWas) {
  Win32Prompter prompter(owner_);
  FileChooser owfp = MakeOwfp();
  DialogRobot robot([](HWND dialog) { return PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0) != 0; });
  EXPECT_FALSE(prompter.ChooseFile(owfp));
  EXPECT_EQ(owfp.file_name, "*.wfpx");
}

// The folder browser starts at the folder without its trailing separator, shows the
// instruction, and gives the chosen folder as the shell names it.
// The system's own folder: the temporary folders of tests running beside this one come and go,
// and a folder the browser is listing must not vanish under it.
TEST_F(RealDialogs, TheFolderBrowserPreselectsTheStartingFolder) {
  wchar_t system[MAX_PATH] = {};
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  const std::wstring system_folder = system;
  const std::wstring last = system_folder.substr(system_folder.rfind(L'\\') + 1);
  const std::string start = platform::Utf8(system_folder) + "\\";
  Win32Prompter prompter(owner_);
  bool instruction_shown = false;
  DialogRobot robot([&](HWND dialog) {
    // The browser opens the tree down to the starting folder bit by bit; OK once it is there.
    const HWND tree = FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
    const auto item =
        reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    wchar_t text[MAX_PATH] = {};
    TVITEMW data = {};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = MAX_PATH;
    if (item == nullptr || !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data)) ||
        lstrcmpiW(text, last.c_str()) != 0) {
      return false;
    }
    instruction_shown =
        ChildWithText(dialog, L"Please select the folder where files should be extracted to:") !=
        nullptr;
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return true;
  });
  std::string chosen = start;
  ASSERT_TRUE(prompter.ChooseFolder(
      "Please select the folder where files should be extracted to:", chosen, true));
  EXPECT_TRUE(instruction_shown);
  EXPECT_EQ(lstrcmpiW(platform::Wide(chosen).c_str(), system_folder.c_str()), 0) << chosen;
  // Every window of the program is enabled again.
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

}  // namespace
}  // namespace lintwick::app
