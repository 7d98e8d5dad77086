// The host locator and launcher, the box conventions and the paths that project Browse derives:
// everything of the window that needs no display.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/flintwick_handlers.h"
#include "app/host.h"
#include "app/message_box.h"
#include "tests/support/scripted_prompter.h"
#ifndef _WIN32
#include "tests/support/fake_wine_prefix.h"
#endif

namespace lintwick::app {
namespace {

// Tests use this path twice: as the registered value and as an entry in the fake's file set. Both
// are needed before the host counts as installed.
constexpr const char* kHost = "C:\\Program Files (x86)\\Weftpress 4\\wfp.exe";
constexpr const char* kMissingText =
    "Weftpress was not found on your computer and is required for the full functionality of this "
    "program.\r\n"
    "Please install it: go to https://www.ostrand-software.example and select \"Download\".\r\n"
    "Do you want to visit the Download page now?";

// With the value registered and the file present, the check ends after one registry read and shows
// no box. The expected string joins key and value name with a bar, the form in which the fake
// records a read.
TEST(HostCheck, AnInstalledHostIsNotMentioned) {
  test::FakeHost host;
  test::ScriptedPrompter prompter;
  host.Register(kHost);
  host.files.insert(kHost);
  CheckHostAtStartup(host, prompter);
  EXPECT_TRUE(prompter.boxes.empty());
  // ASSERT_EQ leaves the test on a mismatch, so the two lines below never index an empty list.
  ASSERT_EQ(host.registry_reads.size(), 1u);
  EXPECT_EQ(host.registry_reads[0].first, 3u);
  EXPECT_EQ(host.registry_reads[0].second, "SOFTWARE\\Ostrand Software\\Weftpress 4|FullPath");
}

TEST(HostCheck, AMissingHostIsWarnedAboutAndYesOpensTheWebSite) {
  test::FakeHost host;
  test::ScriptedPrompter prompter;
  // The answer must be queued before the call, because the prompter hands it out while
  // CheckHostAtStartup is still running.
  prompter.answers = {BoxAnswer::kYes};
  CheckHostAtStartup(host, prompter);
  ASSERT_EQ(prompter.boxes.size(), 1u);
  EXPECT_EQ(prompter.boxes[0],
            (MessageBox{"Missing Weftpress", kMissingText, BoxIcon::kWarning, BoxButtons::kYesNo}));
  EXPECT_EQ(host.pages, std::vector<std::string>{"https://www.ostrand-software.example"});
}

TEST(HostCheck, NoOpensNothing) {
  test::FakeHost host;
  test::ScriptedPrompter prompter;
  prompter.answers = {BoxAnswer::kNo};
  CheckHostAtStartup(host, prompter);
  EXPECT_EQ(prompter.boxes.size(), 1u);
  EXPECT_TRUE(host.pages.empty());
}

// A registered value is not enough. None of the three values is entered in host.files, so each
// round ends in the warning box.
TEST(HostCheck, AnEmptyValueOrAPathToNothingCountsAsMissing) {
  for (const char* value : {"", "C:\\Program Files\\gone.exe", "C:\\Program Files"}) {
    // A new host and prompter in every round keep the box count at one per value, with nothing
    // carried over from the round before.
    test::FakeHost host;
    test::ScriptedPrompter prompter;
    host.Register(value);
    CheckHostAtStartup(host, prompter);
    EXPECT_EQ(prompter.boxes.size(), 1u) << value;
  }
}

// The path contains a space and still arrives as one string. The fake's host_paths supplies the
// translation from the local path to the drive path that must be passed on.
TEST(OpenProject, StartsTheHostWithTheProjectAsOneArgument) {
  test::FakeHost host;
  host.Register(kHost);
  host.files.insert(kHost);
  host.host_paths["/home/ann/My Books/Moby.wfpx"] = "Z:\\home\\ann\\My Books\\Moby.wfpx";
  OpenProject(host, "/home/ann/My Books/Moby.wfpx");
  OpenProject(host, "");
  // Weftpress is given the project as it sees it, the form the project records.
  EXPECT_EQ(host.started, (std::vector<std::pair<std::string, std::string>>{
                              {kHost, "Z:\\home\\ann\\My Books\\Moby.wfpx"}, {kHost, ""}}));
}

// The path is translated before the launch, so a project on no mapped drive ends in an exception
// and the list of started programs stays empty.
TEST(OpenProject, AProjectThatWeftpressCannotReachIsAnErrorAndStartsNothing) {
  test::FakeHost host;
  host.Register(kHost);
  host.files.insert(kHost);
  host.unreachable.insert("/media/usb/a.wfpx");
  try {
    OpenProject(host, "/media/usb/a.wfpx");
    // FAIL records the failure and returns from the test, so a call that does not throw cannot
    // reach the final check unnoticed.
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(),
                 "Weftpress cannot reach \"/media/usb/a.wfpx\": no drive of its Wine prefix leads "
                 "there. Choose a place on one of the prefix's drives, or add a drive for it with "
                 "winecfg.");
  }
  EXPECT_TRUE(host.started.empty());
}

// The same host object fails first and succeeds once it is registered, which rules out a
// remembered lookup. The count of one start belongs to the second call alone.
TEST(OpenProject, AMissingHostIsAnErrorAndTheValueIsReadOnEveryCall) {
  test::FakeHost host;
  try {
    OpenProject(host, "/tmp/a.wfpx");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(),
                 "Weftpress was not found on your computer; please install it: go to "
                 "https://www.ostrand-software.example");
  }
  // Installed since: found without a restart.
  host.Register(kHost);
  host.files.insert(kHost);
  OpenProject(host, "/tmp/a.wfpx");
  EXPECT_EQ(host.started.size(), 1u);
}

#ifndef _WIN32
// The platform's calls behind SystemHost, on a fake Wine prefix.
TEST(SystemHost, FindsWeftpressInTheWinePrefix) {
  lintwick::test::FakeWinePrefix prefix;
  // The registry file doubles its backslashes and the C++ literal doubles them again, hence four
  // here for one in kHost. A 64-bit prefix keeps the keys of 32-bit programs below Wow6432Node.
  prefix.WriteSystemRegistry(
      "win64",
      "[Software\\\\Wow6432Node\\\\Ostrand Software\\\\Weftpress 4] 1\n"
      "\"FullPath\"=\"C:\\\\Program Files (x86)\\\\Weftpress 4\\\\wfp.exe\"\n");
  // HostPath returns the registered path although wfp.exe has not been written yet. Testing for
  // the file is a separate step, seen in the box that follows.
  EXPECT_EQ(HostPath(SystemHost()), kHost);
  test::ScriptedPrompter prompter;
  CheckHostAtStartup(SystemHost(), prompter);
  EXPECT_EQ(prompter.boxes.size(), 1u) << "registered, but no program file yet";

  // drive_c is the prefix's C: drive, so this creates the very file that kHost names.
  lintwick::test::WriteFile(prefix.Path("drive_c/Program Files (x86)/Weftpress 4/wfp.exe"), "MZ");
  // The prompter keeps adding to its list. Without the clear, the box from the first check would
  // fail the last expectation.
  prompter.boxes.clear();
  CheckHostAtStartup(SystemHost(), prompter);
  EXPECT_TRUE(prompter.boxes.empty());
}
#endif

// The last character decides: above '.' (0x2E) a full stop is added, otherwise the text stays. So
// '7' (0x37) and '/' (0x2F) get one, while '-' (0x2D), ')' (0x29) and '.' itself do not. The é
// ends in byte 0xA9, which must not be compared as a negative char, or its full stop would be
// lost.
TEST(ErrorBox, AFullStopFollowsALastCharacterAboveTheFullStop) {
  const std::pair<const char*, const char*> cases[] = {
      {"Invalid ePUB format", "Invalid ePUB format."},
      {"Please enter a title for your ebook.", "Please enter a title for your ebook."},
      {"go to https://www.ostrand-software.example", "go to https://www.ostrand-software.example."},
      {"Cannot create file \"x\". Permission denied",
       "Cannot create file \"x\". Permission denied."},
      {"(error: 0A)", "(error: 0A)"},
      {"ends with a quote\"", "ends with a quote\""},
      {"ends with a digit 7", "ends with a digit 7."},
      {"ends with a slash/", "ends with a slash/."},
      {"ends with a dash-", "ends with a dash-"},
      {"ends with a question?", "ends with a question?."},
      {"caf\xc3\xa9", "caf\xc3\xa9."},
      {"", ""},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorBoxText(message), shown) << message;
}

// ErrorBox alone changes its text, "x" to "x."; the other four pass it through. QuestionBox and
// WarningBox differ in nothing but the icon.
TEST(Boxes, CaptionsIconsAndButtons) {
  EXPECT_EQ(ErrorBox("x"), (MessageBox{"Lintwick", "x.", BoxIcon::kError, BoxButtons::kOk}));
  EXPECT_EQ(PlainBox("x"), (MessageBox{"Lintwick", "x", BoxIcon::kNone, BoxButtons::kOk}));
  EXPECT_EQ(FatalErrorBox("x"), (MessageBox{"Fatal Error", "x", BoxIcon::kError, BoxButtons::kOk}));
  EXPECT_EQ(QuestionBox("C", "x"), (MessageBox{"C", "x", BoxIcon::kQuestion, BoxButtons::kYesNo}));
  EXPECT_EQ(WarningBox("C", "x"), (MessageBox{"C", "x", BoxIcon::kWarning, BoxButtons::kYesNo}));
}

}  // namespace
}  // namespace lintwick::app
