// Finding and starting Weftpress, the box conventions and the paths that project Browse derives:
// everything of the window that needs no display.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/flintwick_handlers.h"
#include "app/message_box.h"
#include "app/weftpress.h"
#include "tests/support/scripted_prompter.h"
#ifndef _WIN32
#include "tests/support/fake_wine_prefix.h"
#endif

namespace lintwick::app {
namespace {

// Stands for an installed program only when it is both registered and present as a file. The tests
// on the fake set the two separately, through Register and `files`, so that either can be left
// out.
constexpr const char* kWeftpressProgram = "C:\\Program Files (x86)\\Weftpress 4\\wfp.exe";
// Compared as a whole with the box text, so the CR LF line ends and the quotes around Download
// count too.
constexpr const char* kMissingText =
    "Weftpress was not found on your computer and is required for the full functionality of this "
    "program.\r\n"
    "Please install it: go to https://www.ostrand-software.example and select \"Download\".\r\n"
    "Do you want to visit the Download page now?";

TEST(WeftpressCheck, AnInstalledWeftpressIsNotMentioned) {
  test::FakeWeftpress weftpress;
  test::ScriptedPrompter prompter;
  weftpress.Register(kWeftpressProgram);
  weftpress.files.insert(kWeftpressProgram);
  CheckWeftpressAtStartup(weftpress, prompter);
  EXPECT_TRUE(prompter.boxes.empty());
  // Pins a single registry read for the whole check. The second string joins key and value name
  // with a bar; the Wine prefix test below stores the same key under Wow6432Node.
  ASSERT_EQ(weftpress.registry_reads.size(), 1u);
  EXPECT_EQ(weftpress.registry_reads[0].first, 3u);
  EXPECT_EQ(weftpress.registry_reads[0].second, "SOFTWARE\\Ostrand Software\\Weftpress 4|FullPath");
}

TEST(WeftpressCheck, AMissingWeftpressIsWarnedAboutAndYesOpensTheWebSite) {
  test::FakeWeftpress weftpress;
  test::ScriptedPrompter prompter;
  prompter.answers = {BoxAnswer::kYes};
  CheckWeftpressAtStartup(weftpress, prompter);
  ASSERT_EQ(prompter.boxes.size(), 1u);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(prompter.boxes[0],
            (MessageBox{"Missing Weftpress", kMissingText, BoxIcon::kWarning, BoxButtons::kYesNo}));
  EXPECT_EQ(weftpress.pages, std::vector<std::string>{"https://www.ostrand-software.example"});
}

TEST(WeftpressCheck, NoOpensNothing) {
  test::FakeWeftpress weftpress;
  test::ScriptedPrompter prompter;
  prompter.answers = {BoxAnswer::kNo};
  CheckWeftpressAtStartup(weftpress, prompter);
  // Without this count the test would also pass if no box had been shown and the question never
  // asked.
  EXPECT_EQ(prompter.boxes.size(), 1u);
  EXPECT_TRUE(weftpress.pages.empty());
}

TEST(WeftpressCheck, AnEmptyValueOrAPathToNothingCountsAsMissing) {
  // `files` stays empty in each round, so a registered path alone is not enough. Fresh fakes per
  // value keep the count at one box each.
  for (const char* value : {"", "C:\\Program Files\\gone.exe", "C:\\Program Files"}) {
    test::FakeWeftpress weftpress;
    test::ScriptedPrompter prompter;
    weftpress.Register(value);
    CheckWeftpressAtStartup(weftpress, prompter);
    EXPECT_EQ(prompter.boxes.size(), 1u) << value;
  }
}

TEST(OpenProject, StartsWeftpressWithTheProjectAsOneArgument) {
  test::FakeWeftpress weftpress;
  weftpress.Register(kWeftpressProgram);
  weftpress.files.insert(kWeftpressProgram);
  // Maps the host path to the form expected in `started`. The space in "My Books" shows that the
  // path stays one argument and is not split.
  weftpress.weftpress_paths["/home/ann/My Books/Moby.wfpx"] = "Z:\\home\\ann\\My Books\\Moby.wfpx";
  OpenProject(weftpress, "/home/ann/My Books/Moby.wfpx");
  // An empty project still starts the program, with an empty argument, and is not reported as
  // unreachable.
  OpenProject(weftpress, "");
  // Weftpress is given the project as it sees it, the form the project records.
  EXPECT_EQ(weftpress.started, (std::vector<std::pair<std::string, std::string>>{
                                   {kWeftpressProgram, "Z:\\home\\ann\\My Books\\Moby.wfpx"},
                                   {kWeftpressProgram, ""}}));
}

TEST(OpenProject, AProjectThatWeftpressCannotReachIsAnErrorAndStartsNothing) {
  test::FakeWeftpress weftpress;
  weftpress.Register(kWeftpressProgram);
  weftpress.files.insert(kWeftpressProgram);
  // The program itself is installed here, so the path is the only cause left for the error.
  weftpress.unreachable.insert("/media/usb/a.wfpx");
  try {
    OpenProject(weftpress, "/media/usb/a.wfpx");
    // FAIL() returns from the test, so a call that does not throw cannot pass by skipping the
    // catch block.
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(),
                 "Weftpress cannot reach \"/media/usb/a.wfpx\": no drive of its Wine prefix leads "
                 "there. Choose a place on one of the prefix's drives, or add a drive for it with "
                 "winecfg.");
  }
  EXPECT_TRUE(weftpress.started.empty());
}

TEST(OpenProject, AMissingWeftpressIsAnErrorAndTheValueIsReadOnEveryCall) {
  test::FakeWeftpress weftpress;
  try {
    OpenProject(weftpress, "/tmp/a.wfpx");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    // The text ends without a full stop; ErrorBoxText adds one, as the case with the same ending
    // below shows.
    EXPECT_STREQ(error.what(),
                 "Weftpress was not found on your computer; please install it: go to "
                 "https://www.ostrand-software.example");
  }
  // Installed since: found without a restart.
  weftpress.Register(kWeftpressProgram);
  weftpress.files.insert(kWeftpressProgram);
  OpenProject(weftpress, "/tmp/a.wfpx");
  // One start after two calls: the failed first call started nothing.
  EXPECT_EQ(weftpress.started.size(), 1u);
}

#ifndef _WIN32
// The platform's calls behind PlatformWeftpressSystem, on a fake Wine prefix.
TEST(PlatformWeftpressSystem, FindsWeftpressInTheWinePrefix) {
  lintwick::test::FakeWinePrefix prefix;
  // Backslashes are escaped twice: four in the source are two in the registry file and one in the
  // path that is read back.
  prefix.WriteSystemRegistry(
      "win64",
      "[Software\\\\Wow6432Node\\\\Ostrand Software\\\\Weftpress 4] 1\n"
      "\"FullPath\"=\"C:\\\\Program Files (x86)\\\\Weftpress 4\\\\wfp.exe\"\n");
  // The path is returned although the file does not exist yet. Looking for the file is a separate
  // step, which the startup check below makes.
  EXPECT_EQ(WeftpressProgramPath(PlatformWeftpressSystem()), kWeftpressProgram);
  test::ScriptedPrompter prompter;
  CheckWeftpressAtStartup(PlatformWeftpressSystem(), prompter);
  EXPECT_EQ(prompter.boxes.size(), 1u) << "registered, but no program file yet";

  // drive_c is the prefix's C: drive, so this is the file that the registered path names.
  lintwick::test::WriteFile(prefix.Path("drive_c/Program Files (x86)/Weftpress 4/wfp.exe"), "MZ");
  // Boxes accumulate in the prompter; the earlier warning would otherwise fail the last check.
  prompter.boxes.clear();
  CheckWeftpressAtStartup(PlatformWeftpressSystem(), prompter);
  EXPECT_TRUE(prompter.boxes.empty());
}
#endif

TEST(ErrorBox, AFullStopFollowsALastCharacterAboveTheFullStop) {
  // The last byte decides: above '.' (0x2E) a stop is added, otherwise the text stays. So '/'
  // (0x2F), '7' and '?' gain one, while '-' (0x2D), ')' and '"' do not. The last byte of
  // "caf\xc3\xa9" is 0xA9, which must compare as unsigned: as a signed char it is negative and
  // would get no stop. An empty text has no last byte and stays empty.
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

TEST(Boxes, CaptionsIconsAndButtons) {
  // Of these boxes only ErrorBox changes its text, "x" becoming "x."; the others show it as given.
  EXPECT_EQ(ErrorBox("x"), (MessageBox{"Lintwick", "x.", BoxIcon::kError, BoxButtons::kOk}));
  EXPECT_EQ(PlainBox("x"), (MessageBox{"Lintwick", "x", BoxIcon::kNone, BoxButtons::kOk}));
  EXPECT_EQ(FatalErrorBox("x"), (MessageBox{"Fatal Error", "x", BoxIcon::kError, BoxButtons::kOk}));
  // The question and warning boxes take their caption from the caller and differ only in the icon.
  EXPECT_EQ(QuestionBox("C", "x"), (MessageBox{"C", "x", BoxIcon::kQuestion, BoxButtons::kYesNo}));
  EXPECT_EQ(WarningBox("C", "x"), (MessageBox{"C", "x", BoxIcon::kWarning, BoxButtons::kYesNo}));
}

}  // namespace
}  // namespace lintwick::app
