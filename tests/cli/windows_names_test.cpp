// A book whose files have names Windows cannot hold: refused with nothing written where the
// folder is for Weftpress or the system is Windows, written as they are by an extraction
// elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli.h"
#include "tests/cli/run_cli.h"
#include "tests/support/epub_builder.h"
#include "tests/support/temp_folder.h"

namespace lintwick::cli {
namespace {

#ifdef _WIN32
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

test::Outcome RunCommand(const std::string& command, const std::string& book) {
  std::vector<std::string> arguments = {command, book};
  if (command == "convert") arguments.push_back("--quiet");
  return test::RunCommand(arguments);
}

TEST(WindowsNames, RefusedForWeftpressAndOnWindowsWrittenByALinuxExtraction) {
  const struct {
    const char* href;  // as the package document writes it
    const char* file;  // the file below the source folder, and the entry below "OEBPS/"
    const char* why;   // "" for a name Windows takes
  } cases[] = {
      {"Text/aux.xhtml", "Text/aux.xhtml", "\"aux.xhtml\" names the device AUX"},
      {"CON", "CON", "\"CON\" names the device CON"},
      {"com1.txt", "com1.txt", "\"com1.txt\" names the device COM1"},
      {"Nul/page.xhtml", "Nul/page.xhtml", "\"Nul\" names the device NUL"},
      {"a.", "a.", "\"a.\" ends in a dot"},
      {"b ", "b ", "\"b \" ends in a space"},
      {"x&lt;y.html", "x<y.html", "\"x<y.html\" holds the character \"<\""},
      {"ok.xhtml", "ok.xhtml", ""},
  };
  for (const auto& c : cases) {
    for (const std::string command : {"convert", "extract"}) {
      SCOPED_TRACE(command + " " + c.file);
      test::TempFolder folder;
      const std::string book = folder.Path("Book.epub");
      const std::string entry = std::string("OEBPS/") + c.file;
      test::EpubBuilder builder(
          "OEBPS/content.opf",
          "<package xmlns=\"http://www.idpf.org/2007/opf\"><metadata "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>T</dc:title></metadata>"
          "<manifest>" +
              test::Item("first", "first.xhtml") + test::Item("named", c.href) +
              "</manifest><spine><itemref idref=\"first\"/></spine></package>");
      builder.Add("OEBPS/first.xhtml", "first page");
      builder.Add(entry, "the named file");
      test::WriteFile(book, builder.Bytes());
      const auto before = test::Snapshot(folder.path());

      const test::Outcome outcome = RunCommand(command, book);
      const bool refused = *c.why != '\0' && (command == "convert" || kOnWindows);
      if (refused) {
        EXPECT_EQ(outcome.status, kExitFailure);
        EXPECT_EQ(outcome.err, "lintwick-cli: " + book + ": \"" + entry +
                                   "\" is not a valid file name on Windows: " + c.why + "\n");
        EXPECT_EQ(test::Snapshot(folder.path()), before);
      } else {
        EXPECT_EQ(outcome.status, kExitDone) << outcome.err;
        EXPECT_EQ(test::ReadFile(folder.Path(std::string("BookSource/") + c.file)),
                  "the named file");
        EXPECT_EQ(test::ReadFile(folder.Path("BookSource/first.xhtml")), "first page");
      }
    }
  }
}

// Two items whose files' names differ only in letter case are one file on Windows, where the
// later would overwrite the earlier: refused, naming both entries, for one book and in a batch,
// and by an extraction on Windows; a Linux extraction writes both.
TEST(WindowsNames, NamesThatDifferOnlyInLetterCaseAreRefusedForWeftpressAndOnWindows) {
  const struct {
    const char* first;  // the two hrefs, also the entries below "OEBPS/"
    const char* second;
    bool one_file_on_windows;
  } cases[] = {
      {"Text/ch1.xhtml", "Text/Ch1.xhtml", true},
      {"Text/ch1.xhtml", "text/CH1.XHTML", true},
      {"caf\xC3\xA9.xhtml", "CAF\xC3\x89.xhtml", true},  // é and É
      {"\xC3\xBF.xhtml", "\xC5\xB8.xhtml", true},        // ÿ and Ÿ, outside Latin-1
      {"Text/a.xhtml", "text/b.xhtml", false},           // two files of one folder
      {"\xF0\x90\x90\xA8.xhtml", "\xF0\x90\x90\x80.xhtml",
       false},                                      // Deseret: each half of a pair is its own
      {"Text/ch1.xhtml", "Text/ch1.xhtml", false},  // the same file written twice
  };
  for (const auto& c : cases) {
    const bool same_href = std::string(c.first) == c.second;
    const std::string first_text = same_href ? "the page" : "the first page";
    const std::string second_text = same_href ? "the page" : "the second page";
    for (const std::string command : {"convert", "batch", "extract"}) {
      SCOPED_TRACE(command + " " + c.first + " " + c.second);
      test::TempFolder folder;
      const std::string book = folder.Path("Book.epub");
      test::EpubBuilder builder(
          "OEBPS/content.opf",
          "<package xmlns=\"http://www.idpf.org/2007/opf\"><metadata "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>T</dc:title></metadata>"
          "<manifest>" +
              test::Item("a", c.first) + test::Item("b", c.second) +
              "</manifest><spine><itemref idref=\"a\"/></spine></package>");
      builder.Add(std::string("OEBPS/") + c.first, first_text).Utf8();
      if (!same_href) builder.Add(std::string("OEBPS/") + c.second, second_text).Utf8();
      test::WriteFile(book, builder.Bytes());
      const auto before = test::Snapshot(folder.path());
      // A sound book beside it in a batch, converted all the same.
      test::TempFolder elsewhere;
      const std::string other = elsewhere.Path("Other.epub");
      test::EpubBuilder other_builder(
          "OEBPS/content.opf",
          "<package xmlns=\"http://www.idpf.org/2007/opf\"><metadata "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>O</dc:title></metadata>"
          "<manifest>" +
              test::Item("o", "o.xhtml") +
              "</manifest><spine><itemref idref=\"o\"/></spine></package>");
      other_builder.Add("OEBPS/o.xhtml", "other page");
      test::WriteFile(other, other_builder.Bytes());

      const test::Outcome outcome = command == "batch"
                                        ? test::RunCommand({"convert", book, other, "-j", "1"})
                                        : RunCommand(command, book);
      const std::string refusal = std::string("\"OEBPS/") + c.first + "\" and \"OEBPS/" + c.second +
                                  "\" would be one file on Windows: their names differ only in "
                                  "letter case";
      const bool refused = c.one_file_on_windows && (command != "extract" || kOnWindows);
      if (refused) {
        EXPECT_EQ(outcome.status, kExitFailure);
        if (command == "batch") {
          EXPECT_EQ(outcome.out, "failed " + book + ": " + refusal + "\nconverted " + other + ": " +
                                     elsewhere.Path("Other.wfpx") +
                                     ", 1 file\n1 converted, 1 failed\n");
        } else {
          EXPECT_EQ(outcome.err, "lintwick-cli: " + book + ": " + refusal + "\n");
        }
        EXPECT_EQ(test::Snapshot(folder.path()), before);
      } else {
        EXPECT_EQ(outcome.status, kExitDone) << outcome.err << outcome.out;
        EXPECT_EQ(test::ReadFile(folder.Path(std::string("BookSource/") + c.first)), first_text);
        EXPECT_EQ(test::ReadFile(folder.Path(std::string("BookSource/") + c.second)), second_text);
      }
    }
  }
}

}  // namespace
}  // namespace lintwick::cli
