// Weftpress under Wine: its program file found through a fake prefix's drives, and the command
// that starts it on a project.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/wine_prefix.h"
#include "tests/support/fake_wine_prefix.h"

namespace lintwick::platform {
namespace {

namespace fs = std::filesystem;

// A prefix as wine makes it: dosdevices/c: leads to drive_c, z: to the host's root.
class WinePrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(prefix_.Path("drive_c/Program Files (x86)/Weftpress 4/WFP.exe"), "MZ");
    fs::create_directories(prefix_.Path("drive_c/Folder.exe"));
    fs::create_directories(prefix_.Path("dosdevices"));
    fs::create_directory_symlink("../drive_c", prefix_.Path("dosdevices/c:"));
    fs::create_directory_symlink("/", prefix_.Path("dosdevices/z:"));
  }

  test::FakeWinePrefix prefix_;
};

TEST_F(WinePrograms, AWindowsPathIsFoundThroughTheDriveLinks) {
  EXPECT_TRUE(HostFileExists("C:\\Program Files (x86)\\Weftpress 4\\WFP.exe"));
  EXPECT_TRUE(HostFileExists("c:/Program Files (x86)/Weftpress 4/WFP.exe"));
  EXPECT_TRUE(
      HostFileExists("Z:" + prefix_.Path("drive_c/Program Files (x86)/Weftpress 4/WFP.exe")));
}

TEST_F(WinePrograms, NamesAreMatchedWithoutRegardToLetterCase) {
  EXPECT_TRUE(HostFileExists("C:\\PROGRAM FILES (X86)\\weftpress 4\\wfp.EXE"));
  EXPECT_EQ(wine::HostPath(prefix_.root(), "C:\\program files (x86)\\Weftpress 4\\wfp.exe"),
            prefix_.Path("dosdevices/c:/Program Files (x86)/Weftpress 4/WFP.exe"));
}

TEST_F(WinePrograms, DotsAndDoubleSeparatorsAreResolved) {
  EXPECT_TRUE(
      HostFileExists("C:\\Program Files (x86)\\.\\Weftpress 4\\\\..\\Weftpress 4\\WFP.exe"));
  EXPECT_TRUE(HostFileExists("C:\\..\\Program Files (x86)\\Weftpress 4\\WFP.exe"));
}

TEST_F(WinePrograms, FoldersMissingFilesAndOtherFormsAreNoProgram) {
  for (const char* path : {"C:\\Folder.exe", "C:\\", "C:", "C:\\Program Files (x86)\\Weftpress 4",
                           "C:\\Program Files (x86)\\Weftpress 4\\missing.exe",
                           "D:\\Weftpress 4\\WFP.exe", "\\\\server\\share\\wfp.exe",
                           "Program Files (x86)\\Weftpress 4\\WFP.exe", "", "C:wfp.exe"}) {
    EXPECT_FALSE(HostFileExists(path)) << path;
  }
}

TEST(WineDrives, DriveCWithoutDosdevicesIsTheDriveCFolder) {
  test::FakeWinePrefix prefix;
  test::WriteFile(prefix.Path("drive_c/wfp.exe"), "MZ");
  EXPECT_TRUE(HostFileExists("C:\\wfp.exe"));
  EXPECT_FALSE(HostFileExists("D:\\wfp.exe"));
}

TEST(WineDrives, AHostPathNamesTheFileItself) {
  test::FakeWinePrefix prefix;
  test::WriteFile(prefix.Path("wfp.exe"), "MZ");
  EXPECT_TRUE(HostFileExists(prefix.Path("wfp.exe")));
  EXPECT_FALSE(HostFileExists(prefix.root()));
}

TEST(WineCommand, TheDocumentIsOneArgumentInItsWindowsForm) {
  EXPECT_EQ(wine::StartCommand("C:\\Program Files\\wfp.exe", "/home/ann/My Books/a \"b\".wfpx"),
            (std::vector<std::string>{"wine", "C:\\Program Files\\wfp.exe",
                                      "Z:\\home\\ann\\My Books\\a \"b\".wfpx"}));
}

TEST(WineCommand, WindowsFormsOfPaths) {
  struct Case {
    const char* host;
    const char* windows;
  };
  const Case cases[] = {
      {"/home/ann/a.wfpx", "Z:\\home\\ann\\a.wfpx"},
      {"/", "Z:\\"},
      {"books/a.wfpx", "books\\a.wfpx"},
      {"", ""},
      {"C:\\Books\\a.wfpx", "C:\\Books\\a.wfpx"},
      {"d:/Books/a.wfpx", "d:/Books/a.wfpx"},
      {"\\\\server\\share\\a.wfpx", "\\\\server\\share\\a.wfpx"},
  };
  for (const Case& c : cases) EXPECT_EQ(wine::WindowsForm(c.host), c.windows) << c.host;
}

// StartProgram with a stand-in for wine on PATH that writes down its arguments.
TEST(WineCommand, StartProgramRunsWineDetachedWithoutAShell) {
  test::TempFolder folder;
  const std::string record = folder.Path("arguments.txt");
  test::WriteFile(folder.Path("bin/wine"),
                  "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " + record +
                      ".part\nmv " + record + ".part " + record + "\n");
  fs::permissions(folder.Path("bin/wine"), fs::perms::owner_all);
  const test::ScopedEnvironment path("PATH", folder.Path("bin") + ":/usr/bin:/bin");

  StartProgram("C:\\Program Files\\wfp.exe", "/tmp/a b;$(touch x).wfpx");
  for (int i = 0; i < 500 && !fs::exists(record); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(test::ReadFile(record),
            "[C:\\Program Files\\wfp.exe]\n[Z:\\tmp\\a b;$(touch x).wfpx]\n");
}

TEST(WineCommand, AProgramThatCannotStartIsNotReported) {
  const test::ScopedEnvironment path("PATH", "/nonexistent");
  StartProgram("C:\\wfp.exe", "/tmp/a.wfpx");
  OpenWebPage("https://www.ostrand-software.example");
}

}  // namespace
}  // namespace lintwick::platform
