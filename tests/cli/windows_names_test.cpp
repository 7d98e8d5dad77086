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

}  // namespace
}  // namespace lintwick::cli
