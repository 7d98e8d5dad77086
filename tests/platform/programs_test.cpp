// Weftpress under Wine: its program file found through a fake prefix's drives, the paths by which
// it reaches this system's files, and the command that starts it on a project.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/wine_prefix.h"
#include "tests/support/fake_wine_prefix.h"

namespace lintwick::platform {
namespace {

namespace fs = std::filesystem;

// A prefix as wine makes it: dosdevices/c: leads to drive_c, z: to the root of this system.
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
  EXPECT_TRUE(FileExistsAtWeftpressPath("C:\\Program Files (x86)\\Weftpress 4\\WFP.exe"));
  EXPECT_TRUE(FileExistsAtWeftpressPath("c:/Program Files (x86)/Weftpress 4/WFP.exe"));
  EXPECT_TRUE(FileExistsAtWeftpressPath(
      "Z:" + prefix_.Path("drive_c/Program Files (x86)/Weftpress 4/WFP.exe")));
}

TEST_F(WinePrograms, NamesAreMatchedWithoutRegardToLetterCase) {
  EXPECT_TRUE(FileExistsAtWeftpressPath("C:\\PROGRAM FILES (X86)\\weftpress 4\\wfp.EXE"));
  EXPECT_EQ(wine::LinuxPathOf(prefix_.root(), "C:\\program files (x86)\\Weftpress 4\\wfp.exe"),
            prefix_.Path("dosdevices/c:/Program Files (x86)/Weftpress 4/WFP.exe"));
}

TEST_F(WinePrograms, DotsAndDoubleSeparatorsAreResolved) {
  EXPECT_TRUE(FileExistsAtWeftpressPath(
      "C:\\Program Files (x86)\\.\\Weftpress 4\\\\..\\Weftpress 4\\WFP.exe"));
  EXPECT_TRUE(FileExistsAtWeftpressPath("C:\\..\\Program Files (x86)\\Weftpress 4\\WFP.exe"));
}

TEST_F(WinePrograms, FoldersMissingFilesAndOtherFormsAreNoProgram) {
  for (const char* path : {"C:\\Folder.exe", "C:\\", "C:", "C:\\Program Files (x86)\\Weftpress 4",
                           "C:\\Program Files (x86)\\Weftpress 4\\missing.exe",
                           "D:\\Weftpress 4\\WFP.exe", "\\\\server\\share\\wfp.exe",
                           "Program Files (x86)\\Weftpress 4\\WFP.exe", "", "C:wfp.exe"}) {
    EXPECT_FALSE(FileExistsAtWeftpressPath(path)) << path;
  }
}

TEST(WineDrives, DriveCWithoutDosdevicesIsTheDriveCFolder) {
  test::FakeWinePrefix prefix;
  test::WriteFile(prefix.Path("drive_c/wfp.exe"), "MZ");
  EXPECT_TRUE(FileExistsAtWeftpressPath("C:\\wfp.exe"));
  EXPECT_FALSE(FileExistsAtWeftpressPath("D:\\wfp.exe"));
}

TEST(WineDrives, ALinuxPathNamesTheFileItself) {
  test::FakeWinePrefix prefix;
  test::WriteFile(prefix.Path("wfp.exe"), "MZ");
  EXPECT_TRUE(FileExistsAtWeftpressPath(prefix.Path("wfp.exe")));
  EXPECT_FALSE(FileExistsAtWeftpressPath(prefix.root()));
}

TEST(WineCommand, TheDocumentIsOneArgument) {
  EXPECT_EQ(
      wine::StartCommand("C:\\Program Files\\wfp.exe", "Z:\\home\\ann\\My Books\\a \"b\".wfpx"),
      (std::vector<std::string>{"wine", "C:\\Program Files\\wfp.exe",
                                "Z:\\home\\ann\\My Books\\a \"b\".wfpx"}));
}

// The Windows form of a Linux path in `folder`: what Wine's drive Z: makes of it.
std::string OnDriveZ(const std::string& folder) {
  std::string windows = "Z:" + folder;
  for (char& c : windows) c = c == '/' ? '\\' : c;
  return windows;
}

// Linux paths as Weftpress under Wine reaches them, through a prefix set up as winecfg leaves
// it: c: leads to drive_c, z: to the root, d: to a folder of books outside the prefix, e: to a
// folder inside that one, f: to the same folder as d:.
class WinePaths : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(prefix_.Path("drive_c/Books"));
    fs::create_directories(outside_.Path("media/books/inner"));
    fs::create_directories(outside_.Path("links"));
    fs::create_directories(prefix_.Path("dosdevices"));
    Link("../drive_c", "c:");
    Link(outside_.Path("media/books"), "d:");
    Link(outside_.Path("media/books/inner"), "e:");
    Link(outside_.Path("media/books"), "f:");
    Link("/", "z:");
    // A link to a drive's folder, and one to a folder below a drive's folder.
    fs::create_directory_symlink(prefix_.Path("drive_c"), outside_.Path("links/to-c"));
    fs::create_directory_symlink(prefix_.Path("drive_c/Books"), outside_.Path("links/to-books"));
  }
  void Link(const std::string& target, const std::string& drive) {
    fs::create_directory_symlink(target, prefix_.Path("dosdevices/" + drive));
  }
  std::optional<std::string> Windows(const std::string& linux_path) const {
    return wine::WindowsPathOf(prefix_.root(), linux_path);
  }

  test::FakeWinePrefix prefix_;
  test::TempFolder outside_;
};

TEST_F(WinePaths, TheLongestLeadingFolderThatADriveLeadsToGivesTheDrive) {
  struct Case {
    std::string linux_path;
    std::string windows;
  };
  const std::string links = OnDriveZ(outside_.Path("links"));
  const Case cases[] = {
      {prefix_.Path("drive_c/Books/a.epub"), "C:\\Books\\a.epub"},
      {prefix_.Path("dosdevices/c:/Books/a.epub"), "C:\\Books\\a.epub"},
      {prefix_.Path("drive_c/Books/"), "C:\\Books\\"},
      {prefix_.Path("drive_c"), "C:\\"},
      {prefix_.Path("drive_c/"), "C:\\"},
      // What does not exist yet keeps its names; letter case is kept as given.
      {prefix_.Path("drive_c/books/New Folder/b.wfpx"), "C:\\books\\New Folder\\b.wfpx"},
      {prefix_.Path("drive_c/B\xC3\xBC"
                    "cher und so/a b.epub"),
       "C:\\B\xC3\xBC"
       "cher und so\\a b.epub"},
      {prefix_.Path("drive_c/Books/../Other/./x.epub"), "C:\\Other\\x.epub"},
      {outside_.Path("media/books/x/y.epub"), "D:\\x\\y.epub"},
      {outside_.Path("media/books/inner/z.epub"), "E:\\z.epub"},
      {outside_.Path("media/books"), "D:\\"},
      // A link is followed where it leads to a drive's folder, not below one.
      {outside_.Path("links/to-c/Books/a.epub"), "C:\\Books\\a.epub"},
      {outside_.Path("links/to-books/a.epub"), links + "\\to-books\\a.epub"},
      {"/", "Z:\\"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Windows(c.linux_path), c.windows) << c.linux_path;
}

TEST_F(WinePaths, ARelativePathIsTakenFromTheCurrentFolder) {
  const fs::path saved = fs::current_path();
  fs::current_path(prefix_.Path("drive_c"));
  const std::optional<std::string> windows = Windows("Books/rel.epub");
  const std::optional<std::string> up = Windows("../drive_c/x.epub");
  fs::current_path(saved);
  EXPECT_EQ(windows, "C:\\Books\\rel.epub");
  EXPECT_EQ(up, "C:\\x.epub");
}

TEST_F(WinePaths, WithoutDriveZWhatNoOtherDriveReachesIsUnreachable) {
  fs::remove(prefix_.Path("dosdevices/z:"));
  EXPECT_EQ(Windows(outside_.Path("media/books/x.epub")), "D:\\x.epub");
  EXPECT_EQ(Windows(outside_.Path("links/to-books/a.epub")), std::nullopt);
  EXPECT_EQ(Windows("/"), std::nullopt);
}

TEST(WinePathsWithoutPrefix, WinesDefaultDriveZLeadsToTheRoot) {
  test::FakeWinePrefix prefix;  // an empty folder: Wine has not set it up yet
  EXPECT_EQ(WeftpressPath("/home/ann/My Books/a.wfpx"), "Z:\\home\\ann\\My Books\\a.wfpx");
  EXPECT_EQ(WeftpressPath(prefix.Path("drive_c/a.wfpx")), OnDriveZ(prefix.Path("drive_c/a.wfpx")));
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

  StartProgram("C:\\Program Files\\wfp.exe", "Z:\\tmp\\a b;$(touch x).wfpx");
  for (int i = 0; i < 500 && !fs::exists(record); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(test::ReadFile(record),
            "[C:\\Program Files\\wfp.exe]\n[Z:\\tmp\\a b;$(touch x).wfpx]\n");
}

// Nothing is reported, and nothing is left behind: the process that could not run its program
// is reaped, so no child of ours remains.
TEST(WineCommand, AProgramThatCannotStartIsNotReported) {
  const test::ScopedEnvironment path("PATH", "/nonexistent");
  EXPECT_NO_THROW(StartProgram("C:\\wfp.exe", "Z:\\tmp\\a.wfpx"));
  EXPECT_NO_THROW(OpenWebPage("https://www.ostrand-software.example"));
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace lintwick::platform
