#include "cli/cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/support/epub_builder.h"
#ifndef _WIN32
#include "tests/support/fake_wine_prefix.h"
#endif
#include "tests/support/temp_folder.h"

namespace lintwick::cli {
namespace {

using test::EpubBuilder;
#ifndef _WIN32
using test::FakeWinePrefix;
#endif
using test::Item;
using test::PackageXml;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome RunCommand(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunCli(arguments, out, err, /*show_progress=*/false);
  return {status, out.str(), err.str()};
}

// A path inside a JSON string: Windows' separators come escaped.
std::string InJson(const std::string& path) {
  std::string escaped;
  for (const char c : path) {
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

TEST(Cli, BadUsageExitsWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"convertx", "a.epub"},
      {"info"},
      {"info", "a.epub", "b.epub"},
      {"info", "a.epub", "--source", "x"},
      {"extract", "a.epub", "--source"},
      {"extract", "a.epub", "--json"},
  };
  for (const auto& arguments : cases) {
    const Outcome outcome = RunCommand(arguments);
    EXPECT_EQ(outcome.status, kExitUsage) << ::testing::PrintToString(arguments);
    EXPECT_NE(outcome.err.find("Usage:"), std::string::npos);
  }
  EXPECT_EQ(RunCommand({"--help"}).status, kExitDone);
  EXPECT_NE(RunCommand({"--version"}).out.find("lintwick-cli "), std::string::npos);
}

TEST(Cli, InfoPrintsWhatOpeningProposes) {
  TempFolder folder;
  WriteFile(folder.Path("Alice.epub"),
            EpubBuilder("OEBPS/content.opf", PackageXml("<dc:title>Alice \"&amp;\" Co</dc:title>"
                                                        "<dc:creator>L. C.</dc:creator>",
                                                        ""))
                .Bytes());
  const Outcome text = RunCommand({"info", folder.Path("Alice.epub")});
  EXPECT_EQ(text.status, kExitDone) << text.err;
  EXPECT_EQ(text.out, "Title: Alice \"&\" Co\nAuthor: L. C.\nProject: " +
                          folder.Path("Alice.wfpx") + "\nProgram: " + folder.Path("Alice.exe") +
                          "\nSource: " + folder.Path("AliceSource/") + "\n");
#ifdef _WIN32
  const std::string host_folder = InJson(folder.Path(""));
#else
  // Weftpress under Wine, in a prefix whose drive C: leads to the book's folder.
  const FakeWinePrefix prefix;
  std::filesystem::create_directories(prefix.Path("dosdevices"));
  std::filesystem::create_directory_symlink(folder.path(), prefix.Path("dosdevices/c:"));
  const std::string host_folder = "C:\\\\";
#endif
  const Outcome json = RunCommand({"info", "--json", folder.Path("Alice.epub")});
  EXPECT_EQ(json.out, "{\"title\": \"Alice \\\"&\\\" Co\", \"author\": \"L. C.\", \"project\": \"" +
                          InJson(folder.Path("Alice.wfpx")) + "\", \"program\": \"" +
                          InJson(folder.Path("Alice.exe")) + "\", \"source\": \"" +
                          InJson(folder.Path("AliceSource/")) + "\", \"host_project\": \"" +
                          host_folder + "Alice.wfpx\", \"host_program\": \"" + host_folder +
                          "Alice.exe\", \"host_source\": \"" + host_folder +
                          "AliceSource\\\\\"}\n");
}

#ifndef _WIN32
TEST(Cli, InfoJsonShowsNullForAPathThatWeftpressCannotReach) {
  TempFolder folder;
  WriteFile(folder.Path("b.epub"), EpubBuilder("p.opf", "<package><manifest/></package>").Bytes());
  const FakeWinePrefix prefix;  // drives, but none that leads to the book's folder
  std::filesystem::create_directories(prefix.Path("dosdevices"));
  std::filesystem::create_directory_symlink(prefix.Path("drive_c"), prefix.Path("dosdevices/c:"));
  const Outcome json = RunCommand({"info", folder.Path("b.epub"), "--json"});
  EXPECT_NE(json.out.find("\"host_project\": null, \"host_program\": null, \"host_source\": null}"),
            std::string::npos)
      << json.out;
}
#endif

TEST(Cli, InfoWithoutMetadataLeavesTitleAndAuthorOut) {
  TempFolder folder;
  WriteFile(folder.Path("b.epub"), EpubBuilder("p.opf", "<package><manifest/></package>").Bytes());
  const Outcome text = RunCommand({"info", folder.Path("b.epub")});
  EXPECT_EQ(text.out.find("Title:"), std::string::npos);
  const Outcome json = RunCommand({"info", folder.Path("b.epub"), "--json"});
  EXPECT_TRUE(json.out.starts_with("{\"project\": ")) << json.out;
}

TEST(Cli, ExtractWritesToTheProposedOrTheGivenFolder) {
  TempFolder folder;
  EpubBuilder builder("OEBPS/content.opf", PackageXml("", Item("a", "Text/a.xhtml")));
  builder.Add("OEBPS/Text/a.xhtml", "A");
  WriteFile(folder.Path("Book.epub"), builder.Bytes());
  EXPECT_EQ(RunCommand({"extract", folder.Path("Book.epub")}).status, kExitDone);
  EXPECT_EQ(ReadFile(folder.Path("BookSource/Text/a.xhtml")), "A");
  EXPECT_EQ(RunCommand({"extract", folder.Path("Book.epub"), "--source", folder.Path("elsewhere")})
                .status,
            kExitDone);
  EXPECT_EQ(ReadFile(folder.Path("elsewhere/Text/a.xhtml")), "A");
}

TEST(Cli, FailuresPrintTheMessageAndExitWithOne) {
  TempFolder folder;
  WriteFile(folder.Path("bad.epub"), "not a book");
  const Outcome outcome = RunCommand({"extract", folder.Path("bad.epub")});
  EXPECT_EQ(outcome.status, kExitFailure);
  EXPECT_EQ(outcome.err, "Invalid ePUB file or cannot access it\n");
  const Outcome empty = RunCommand({"extract", folder.Path("bad.epub"), "--source", ""});
  EXPECT_EQ(empty.status, kExitFailure);
}

}  // namespace
}  // namespace lintwick::cli

namespace lintwick::cli {
namespace {

class ConvertTest : public ::testing::Test {
 protected:
  ConvertTest() {
    test::EpubBuilder builder("OEBPS/content.opf",
                              "<package xmlns=\"http://www.idpf.org/2007/opf\"><metadata "
                              "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">" +
                                  std::string(title_) + "</metadata><manifest>" +
                                  test::Item("a", "Text/a.xhtml") +
                                  "</manifest><spine><itemref idref=\"a\"/></spine></package>");
    builder.Add("OEBPS/Text/a.xhtml", "A");
    test::WriteFile(folder_.Path("Book.epub"), builder.Bytes());
  }
  const char* title_ = "<dc:title>T</dc:title>";
  test::TempFolder folder_;
};

TEST_F(ConvertTest, WritesTheProjectAndTheSourceFolderBesideTheBook) {
  const Outcome outcome = RunCommand({"convert", folder_.Path("Book.epub")});
  EXPECT_EQ(outcome.status, kExitDone) << outcome.err;
  EXPECT_EQ(outcome.out,
            "Conversion is complete: you can open the resulting project in Weftpress and compile "
            "it to an application.\n");
  EXPECT_EQ(test::ReadFile(folder_.Path("BookSource/Text/a.xhtml")), "A");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.Path("Book.wfpx")));
  const Outcome quiet = RunCommand(
      {"convert", folder_.Path("Book.epub"), "--quiet", "--project", folder_.Path("other.wfpx")});
  EXPECT_EQ(quiet.status, kExitDone);
  EXPECT_EQ(quiet.out, "");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.Path("other.wfpx")));
}

TEST_F(ConvertTest, FailuresComeBeforeAnythingIsWritten) {
  test::WriteFile(folder_.Path("bad.wfpx"), "not a template");
  struct Case {
    std::vector<std::string> options;
    std::string err;
  };
  const Case cases[] = {
      {{"--title", ""}, "Please enter a title for your ebook.\n"},
      {{"--template", folder_.Path("bad.wfpx")},
       "Fatal Error: Error: this project file is invalid (error: 0A)\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"convert", folder_.Path("Book.epub")};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const Outcome outcome = RunCommand(arguments);
    EXPECT_EQ(outcome.status, kExitFailure);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(folder_.Path("BookSource")));
    EXPECT_FALSE(std::filesystem::exists(folder_.Path("Book.wfpx")));
  }
}

}  // namespace
}  // namespace lintwick::cli
