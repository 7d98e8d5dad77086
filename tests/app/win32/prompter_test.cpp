// What the native prompter hands to the system's dialogs and boxes, and what it takes back from
// them: the real dialogs are shown, and a robot acts on them as a user would.
#include "app/win32/win32_prompter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/file_chooser.h"
#include "app/message_box.h"
#include "platform/win32/wide.h"
#include "tests/app/win32/dialog_robot.h"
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

using test::ChildWithText;
using test::DialogRobot;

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
    caption = test::DialogText(box);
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

// A box of a window on the screen is owned by it, as modal boxes are; before the window shows
// it belongs to the program: no owner (an owned window has no taskbar button), and in front.
TEST_F(RealDialogs, ABoxIsOwnedByTheWindowOnceItShows) {
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "window shown" : "window hidden");
    ShowWindow(owner_, shown ? SW_SHOW : SW_HIDE);
    Win32Prompter prompter(owner_);
    HWND box_owner = reinterpret_cast<HWND>(-1);
    LONG_PTR extended_style = -1;
    HWND foreground = nullptr;
    HWND box = nullptr;
    bool owner_enabled = true;
    DialogRobot robot([&](HWND dialog) {
      box = dialog;
      box_owner = GetWindow(dialog, GW_OWNER);
      extended_style = GetWindowLongPtrW(dialog, GWL_EXSTYLE);
      foreground = GetForegroundWindow();
      owner_enabled = IsWindowEnabled(owner_) != FALSE;
      PostMessageW(dialog, WM_COMMAND, IDNO, 0);
      return true;
    });
    EXPECT_EQ(prompter.Show(WarningBox("Missing Weftpress", "Install it?")), BoxAnswer::kNo);
    ASSERT_TRUE(robot.acted());
    EXPECT_EQ(box_owner, shown ? owner_ : nullptr);
    EXPECT_EQ(extended_style & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(foreground, box);
    // Modal either way: the window takes no input while the box is open.
    EXPECT_FALSE(owner_enabled);
    EXPECT_TRUE(IsWindowEnabled(owner_));
  }
}

TEST_F(RealDialogs, TheOpenDialogShowsItsTitleAndReturnsTheChosenFile) {
  lintwick::test::TempFolder folder;
  const std::string book = folder.Path("Alice in \xc3\xa9t\xc3\xa9.epub");
  lintwick::test::WriteFile(book, "PK");
  Win32Prompter prompter(owner_);
  FileChooser oepub = MakeOepub();
  std::wstring title;
  DialogRobot robot([&](HWND dialog) {
    title = test::DialogText(dialog);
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
