// The stand-in Weftpress, started as Lintwick starts Weftpress on projects that lintwick-cli
// converted: a whole project passes, and a project broken on purpose names what is missing.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "archive/QFichMag.h"
#include "archive/QFichMagZip.h"
#include "cli/cli.h"
#include "platform/file_system_path.h"
#include "platform/win32/wide.h"
#include "tests/support/epub_builder.h"
#include "tests/support/temp_folder.h"
#include "tests/weftpress_standin/project_check.h"

namespace lintwick::standin {
namespace {

namespace fs = std::filesystem;
using archive::TQFichMag;
using archive::TZipFile;
using platform::PathFromUtf8;
using platform::Wide;
using test::ReadFile;
using test::WriteFile;

constexpr wchar_t kReportVariable[] = L"WEFTPRESS_STANDIN_REPORT";
constexpr DWORD kNotRun = 0xFFFFFFFF;

struct Outcome {
  DWORD exit_code = kNotRun;
  std::string report;
};

// Runs `command_line` in `current_folder` and waits for it; the report is read from `report` once
// it has ended.
Outcome RunAndWait(const std::string& command_line, const std::string& current_folder,
                   const std::string& report) {
  // CreateProcessW may write into the command line, so it needs a buffer that can be changed.
  std::wstring command = Wide(command_line);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // With no application name the program is taken from the command line, which is why callers
  // quote its path: the folder has a blank. The null environment block hands down this process's
  // variables, the report's among them, and the current folder decides where a report with a bare
  // name lands.
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        Wide(current_folder).c_str(), &startup, &process)) {
    ADD_FAILURE() << "cannot start " << command_line << ": error " << ::GetLastError();
    return {};
  }
  Outcome outcome;
  // On a timeout the process is ended and waited for again, so that it no longer runs when its
  // report is read and the folder is searched.
  if (::WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
    ::GetExitCodeProcess(process.hProcess, &outcome.exit_code);
  } else {
    ADD_FAILURE() << "still running after a minute: " << command_line;
    ::TerminateProcess(process.hProcess, kNotRun);
    ::WaitForSingleObject(process.hProcess, INFINITE);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  outcome.report = ReadFile(report);
  for (const auto& entry : fs::directory_iterator(PathFromUtf8(report).parent_path())) {
    EXPECT_NE(entry.path().extension(), ".part") << "left behind: " << entry.path();
  }
  return outcome;
}

// The text with its one occurrence of `from` replaced.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // EXPECT and not ASSERT, which cannot stand in a function that returns a value. The test goes on
  // after a failure, so the check below is needed: replace() at npos would throw.
  EXPECT_NE(at, std::string::npos) << from << " in " << text;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Rewrites one entry of a project archive with Lintwick's codec.
void ChangeEntry(const std::string& project, const std::string& name,
                 const std::function<std::string(std::string)>& change) {
  TZipFile archive;
  archive.LoadFromFile(project);
  TQFichMag store;
  store.LoadFromZip(archive);
  std::stringstream old_bytes;
  store.GetEntry(name, old_bytes);
  std::istringstream new_bytes(change(old_bytes.str()));
  store.AddEntry(name, &new_bytes);
  WriteFile(project, store.SaveToZip()->SaveToString());
}

// A book in a folder whose name has a blank and a letter outside ASCII, converted by
// lintwick-cli with the paths it proposes, and the stand-in installed as Weftpress would be.
class StandinTest : public ::testing::Test {
 protected:
  // The member initialisers below have run before this body, so the paths are ready to use. The
  // book has two pages in its spine, which the tests expect as 2 toc pages, and a style sheet that
  // is not counted.
  StandinTest() {
    fs::create_directories(PathFromUtf8(folder_.Path("Weftpress 4")));
    fs::copy_file(PathFromUtf8(LINTWICK_WEFTPRESS_STANDIN), PathFromUtf8(program_));
    test::EpubBuilder book(
        "OEBPS/content.opf",
        "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\">"
        "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Book One</dc:title>"
        "<dc:creator>A. Author</dc:creator></metadata><manifest>" +
            test::Item("cover", "Text/cover.xhtml") + test::Item("ch01", "Text/ch01.xhtml") +
            "<item id=\"css\" href=\"Styles/style.css\" media-type=\"text/css\"/></manifest>"
            "<spine><itemref idref=\"cover\"/><itemref idref=\"ch01\"/></spine></package>");
    book.Add("OEBPS/Text/cover.xhtml", "<html>cover</html>");
    book.Add("OEBPS/Text/ch01.xhtml", "<html>one</html>");
    book.Add("OEBPS/Styles/style.css", "p {}");
    WriteFile(books_ + "\\Book One.epub", book.Bytes());
    ::SetEnvironmentVariableW(kReportVariable, Wide(report_).c_str());
  }
  // The variable belongs to the whole test process, so it is removed before another test's child
  // can inherit it.
  ~StandinTest() override { ::SetEnvironmentVariableW(kReportVariable, nullptr); }

  // A fresh conversion, whatever an earlier case did to the last one.
  void Convert(const std::string& book) {
    fs::remove_all(PathFromUtf8(source_));
    fs::remove(PathFromUtf8(project_));
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(cli::RunCli({"convert", book, "--quiet"}, out, err, false), cli::kExitDone)
        << err.str();
  }
  void Convert() { Convert(books_ + "\\Book One.epub"); }

  // The stand-in started with `arguments` after its quoted name; no report of an earlier run
  // stays to be read.
  Outcome Start(const std::string& arguments) {
    fs::remove(PathFromUtf8(report_));
    // With no arguments the command line ends in a blank after the quoted name, which Windows does
    // not count as an argument.
    return RunAndWait("\"" + program_ + "\" " + arguments, folder_.Path(""), report_);
  }
  // As Lintwick starts Weftpress: the project in double quotes.
  Outcome RunOn(const std::string& project) { return Start("\"" + project + "\""); }

  // Declared first because the paths below are built from it, and members are initialised in the
  // order of declaration.
  test::TempFolder folder_;
  const std::string program_ = folder_.Path("Weftpress 4/wfp.exe");
  const std::string books_ = folder_.Path("My Books \xC3\xA9");
  const std::string project_ = books_ + "\\Book One.wfpx";
  const std::string source_ = books_ + "\\Book OneSource\\";
  const std::string report_ = folder_.Path("report.txt");
};

TEST_F(StandinTest, AFreshProjectHasAllItsPaths) {
  Convert();
  const Outcome outcome = RunOn(project_);
  EXPECT_EQ(outcome.exit_code, 0u);
  const std::string lines[] = {
      "command_line: \"" + program_ + "\" \"" + project_ + "\"",
      "argument: " + project_,
      "project_loaded: yes",
      "title: Book One",
      "author: A. Author",
      "program: " + books_ + "\\Book One.exe",
      "homepage: " + source_ + "Text\\cover.xhtml exists",
      "source_folder: " + source_ + " exists",
      "project_path: " + books_ + "\\ exists",
      "project_full_path: " + project_ + " matches",
      "relative_homepage: Text\\cover.xhtml exists",
      "toc_pages: 2",
      "result: all paths exist",
  };
  std::string expected;
  for (const std::string& line : lines) expected += line + "\n";
  EXPECT_EQ(outcome.report, expected);
}

TEST_F(StandinTest, ProjectsBrokenOnPurposeNameWhatIsMissing) {
  const std::string quoted_project = "\"" + project_ + "\"";
  const std::string copy = books_ + "\\Copy.wfpx";
  // Replaces the first match, so the cases include a tag to pick the element. "Text\cover.xhtml"
  // alone would fit both Homepage and RelativeHomepage; followed by "</Homepage>" it fits the
  // first only.
  const auto change_settings = [this](const std::string& from, const std::string& to) {
    ChangeEntry(project_, "settings.xml",
                [&](std::string settings) { return Replaced(settings, from, to); });
  };
  struct Case {
    const char* what;
    std::function<void()> change;  // done to the fresh conversion before the run
    std::string arguments;         // after the program's quoted name
    DWORD exit_code;
    std::vector<std::string> lines;  // each a whole line of the report; the last one last
  };
  // One change can fail several checks: the cover is named by Homepage, by RelativeHomepage and by
  // the toc, so deleting it gives three failures. In the last case the path splits at its blanks;
  // project_ has at least three, so the count is at least 4, one more than the blanks.
  const Case cases[] = {
      {"a page deleted",
       [&] { fs::remove(PathFromUtf8(source_ + "Text\\ch01.xhtml")); },
       quoted_project,
       1,
       {"toc_pages: 2", "toc_missing: Text/ch01.xhtml", "result: FAILED (1 toc page missing)"}},
      {"the home page deleted",
       [&] { fs::remove(PathFromUtf8(source_ + "Text\\cover.xhtml")); },
       quoted_project,
       1,
       {"homepage: " + source_ + "Text\\cover.xhtml missing",
        "relative_homepage: Text\\cover.xhtml missing", "toc_missing: Text/cover.xhtml",
        "result: FAILED (homepage missing, relative homepage missing, 1 toc page missing)"}},
      {"Homepage names a missing file",
       [&] { change_settings("Text\\cover.xhtml</Homepage>", "Text\\gone.xhtml</Homepage>"); },
       quoted_project,
       1,
       {"homepage: " + source_ + "Text\\gone.xhtml missing",
        "relative_homepage: Text\\cover.xhtml exists", "result: FAILED (homepage missing)"}},
      {"the source folder removed",
       [&] { fs::remove_all(PathFromUtf8(source_)); },
       quoted_project,
       1,
       {"source_folder: " + source_ + " missing", "toc_missing: Text/cover.xhtml",
        "toc_missing: Text/ch01.xhtml",
        "result: FAILED (homepage missing, source folder missing, relative homepage missing, 2 "
        "toc pages missing)"}},
      {"SourceFolder names a file",
       [&] {
         // The new value is a file that exists, yet a folder is asked for, so it counts as
         // missing, and so does what is joined below it. Homepage is stored as a full path and is
         // still found, so the result line does not name it.
         change_settings("<SourceFolder>" + source_, "<SourceFolder>" + books_ + "\\Book One.epub");
       },
       quoted_project,
       1,
       {"source_folder: " + books_ + "\\Book One.epub missing",
        "result: FAILED (source folder missing, relative homepage missing, 2 toc pages missing)"}},
      {"the project copied to another name",
       [&] { fs::copy_file(PathFromUtf8(project_), PathFromUtf8(copy)); },
       "\"" + copy + "\"",
       1,
       {"argument: " + copy, "project_full_path: " + project_ + " differs",
        "result: FAILED (project full path differs)"}},
      {"ProjectFullPath spelt otherwise",
       [&] {
         // GetFullPathNameW folds the ".." and CompareStringOrdinal ignores letter case, also for
         // É against é, so the path matches. The report shows it as stored, not as resolved.
         change_settings("<ProjectFullPath>" + project_,
                         "<ProjectFullPath>" + folder_.Path("Weftpress 4") +
                             "\\..\\MY BOOKS \xC3\x89\\BOOK ONE.WFPX");
       },
       quoted_project,
       0,
       {"project_full_path: " + folder_.Path("Weftpress 4") +
            "\\..\\MY BOOKS \xC3\x89\\BOOK ONE.WFPX matches",
        "result: all paths exist"}},
      {"toc pages as URLs",
       [&] {
         // The new name has a blank and a letter outside ASCII, which the href below spells %20
         // and %C3%A9; PagePath must decode both and drop "#part2" to reach the file.
         fs::rename(PathFromUtf8(source_ + "Text\\ch01.xhtml"),
                    PathFromUtf8(source_ + "Text\\ch \xC3\xA9.xhtml"));
         ChangeEntry(project_, "toc.xml", [](std::string toc) {
           toc = Replaced(toc, "<page>Text/ch01.xhtml</page>",
                          "<page>Text/ch%20%C3%A9.xhtml#part2</page>");
           return Replaced(toc, "<page>Text/cover.xhtml</page>",
                           "<page>Text/cover.xhtml#top</page>");
         });
       },
       quoted_project,
       0,
       {"toc_pages: 2", "result: all paths exist"}},
      {"not a project",
       [&] { WriteFile(project_, "plain text"); },
       quoted_project,
       1,
       {"project_loaded: no (no settings.xml in the archive)",
        "result: FAILED (project not loaded)"}},
      {"no argument",
       [] {},
       "",
       1,
       {"argument: (none)", "result: FAILED (expected one argument, got 0)"}},
      {"the path not quoted",
       [] {},
       project_,
       1,
       {"result: FAILED (expected one argument, got " +
        std::to_string(1 + std::count(project_.begin(), project_.end(), ' ')) + ")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The conversion comes before the change, so that no case sees what an earlier one did to the
    // project or its source folder.
    Convert();
    c.change();
    const Outcome outcome = Start(c.arguments);
    EXPECT_EQ(outcome.exit_code, c.exit_code);
    // The line break in front lets the report's first line be found as a whole line like the
    // others.
    const std::string report = "\n" + outcome.report;
    for (const std::string& line : c.lines) {
      EXPECT_NE(report.find("\n" + line + "\n"), std::string::npos) << line << "\n" << report;
    }
    EXPECT_TRUE(report.ends_with("\n" + c.lines.back() + "\n")) << report;
  }
}

TEST_F(StandinTest, WithoutTheVariableTheReportGoesBesideTheProjectElseToTheCurrentFolder) {
  struct Case {
    const char* what;
    std::string arguments;
    std::string report;  // where it is expected, a stale one there first
    DWORD exit_code;
    const char* last_line;
  };
  // Both cases pass one argument, so the second fails at loading and not at the count. A path that
  // begins with a quote is not absolute: it is resolved against the current folder, where no such
  // folder exists, and the report falls back to its bare name there.
  const Case cases[] = {
      {"the project quoted", "\"" + project_ + "\"", books_ + "\\weftpress-report.txt", 0,
       "result: all paths exist"},
      // The quotes become part of the argument, which names no folder.
      {"the project quoted twice", "\"\\\"" + project_ + "\\\"\"",
       folder_.Path("weftpress-report.txt"), 1, "result: FAILED (project not loaded)"},
  };
  Convert();
  ::SetEnvironmentVariableW(kReportVariable, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A report begins with "command_line: ", so the old text still being there after the run would
    // be noticed below.
    WriteFile(c.report, "stale");
    // Not through Start, which would read report_; with the variable unset the report is written
    // elsewhere.
    const Outcome outcome =
        RunAndWait("\"" + program_ + "\" " + c.arguments, folder_.Path(""), c.report);
    EXPECT_EQ(outcome.exit_code, c.exit_code);
    EXPECT_TRUE(outcome.report.starts_with("command_line: ")) << outcome.report;
    EXPECT_TRUE(outcome.report.ends_with(std::string("\n") + c.last_line + "\n")) << outcome.report;
  }
  // Looked at after both cases: the one report beside the project is the first case's, and no
  // stray file was left there. A set makes the order of the directory entries irrelevant.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(PathFromUtf8(books_))) {
    names.insert(platform::Utf8FromPath(entry.path().filename()));
  }
  EXPECT_EQ(names, (std::set<std::string>{"Book One.epub", "Book One.wfpx", "Book OneSource",
                                          "weftpress-report.txt"}));
}

TEST_F(StandinTest, TheSampleBookHasAllItsPaths) {
  const std::string book = books_ + "\\sample.epub";
  fs::copy_file(PathFromUtf8(LINTWICK_SOURCE_DIR "/samples/sample.epub"), PathFromUtf8(book));
  // The outputs are named after the book, sample.wfpx and sampleSource, so nothing of Book One
  // takes part in this test.
  Convert(book);
  const Outcome outcome = RunOn(books_ + "\\sample.wfpx");
  EXPECT_EQ(outcome.exit_code, 0u) << outcome.report;
  const std::string lines[] = {"title: The Lamplighter's Almanac", "author: Edda Thornquist",
                               "homepage: " + books_ + "\\sampleSource\\Text\\cover.xhtml exists",
                               "toc_pages: 4"};
  for (const std::string& line : lines) {
    EXPECT_NE(outcome.report.find(line + "\n"), std::string::npos) << line << "\n"
                                                                   << outcome.report;
  }
  EXPECT_TRUE(outcome.report.ends_with("\nresult: all paths exist\n")) << outcome.report;
}

TEST(StandinPagePath, DropsTheFragmentDecodesEscapesAndUsesBackslashes) {
  // Malformed escapes stay as they are: in "100%.xhtml" the "." is no digit, "%4g" has only one
  // digit, and "end%4" ends too early. "#top" leaves nothing once the fragment is cut.
  const std::pair<std::string, std::string> cases[] = {
      {"Text/ch01.xhtml", "Text\\ch01.xhtml"},
      {"ch01.xhtml#p2", "ch01.xhtml"},
      {"Text/ch%2001.xhtml", "Text\\ch 01.xhtml"},
      {"%C3%A9t%C3%A9.xhtml", "\xC3\xA9t\xC3\xA9.xhtml"},
      {"%c3%a9.xhtml", "\xC3\xA9.xhtml"},
      {"a%2Fb.xhtml", "a\\b.xhtml"},
      {"a%23b.xhtml#c", "a#b.xhtml"},
      {"100%.xhtml", "100%.xhtml"},
      {"%zz%4g.xhtml", "%zz%4g.xhtml"},
      {"end%4", "end%4"},
      {"#top", ""},
      {"Text\\ch01.xhtml", "Text\\ch01.xhtml"},
  };
  for (const auto& [page, path] : cases) EXPECT_EQ(PagePath(page), path) << page;
}

TEST(StandinReport, OneLineAnEntryAndTheFailuresInTheLastLine) {
  Report report;
  report.Add("title", "Two\r\nlines");
  EXPECT_TRUE(report.Passed());
  EXPECT_EQ(report.Text(), "title: Two  lines\nresult: all paths exist\n");
  // Text() builds its result anew on each call, so the same report reads as passed before the
  // first Fail and as failed after it, its earlier lines unchanged.
  report.Fail("homepage missing");
  report.Fail("2 toc pages missing");
  EXPECT_FALSE(report.Passed());
  EXPECT_EQ(report.Text(),
            "title: Two  lines\nresult: FAILED (homepage missing, 2 toc pages missing)\n");
}

}  // namespace
}  // namespace lintwick::standin
