// What the native prompter hands to the system's dialogs and boxes.
#include "app/win32/win32_prompter.h"

#include <gtest/gtest.h>

#include <string>

#include "app/message_box.h"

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

}  // namespace
}  // namespace lintwick::app
