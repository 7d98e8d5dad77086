// lintwick-cli's commands and options as the user meets them: the usage, each command's help,
// and which command takes which option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli.h"
#include "tests/cli/run_cli.h"

namespace lintwick::cli {
namespace {

using test::Outcome;
using test::RunCommand;

// The usage, word for word as lintwick-cli shows it.
constexpr const char* kUsage =
    "Usage:\n"
    "  lintwick-cli info BOOK.epub [--json]\n"
    "      Checks the book; prints its title, author and the proposed project, program and\n"
    "      source-folder paths (with --json also as the project records them: the paths by\n"
    "      which Weftpress, under Wine off Windows, reaches them; the manifest items\n"
    "      that are obfuscated fonts, and those that are encrypted; and the report of what\n"
    "      a conversion would pass over or mend).\n"
    "  lintwick-cli extract BOOK.epub [--source DIR]\n"
    "      Extracts every file of the book's manifest into DIR (default: the proposed source\n"
    "      folder).\n"
    "  lintwick-cli convert BOOK.epub [--project P] [--exe E] [--source S] [--template T]\n"
    "                       [--title T] [--author A] [--toc-titles files|nav] [--quiet]\n"
    "                       [--report] [--dry-run]\n"
    "      Extracts the book and writes its Weftpress project; every path defaults to the\n"
    "      proposed one, title and author to the book's. The table of contents titles each\n"
    "      page with its file name, or with --toc-titles nav with the book's own label for\n"
    "      it (its navigation document, else its NCX) where it has one. --report tells what\n"
    "      the conversion passed over or mended: remote items, fonts it\n"
    "      de-obfuscated, hrefs it read as URLs. --dry-run makes every check a conversion\n"
    "      makes before writing, tells what it would create and replace, and writes nothing.\n"
    "  lintwick-cli convert BOOK.epub|FOLDER... [--recursive] [--into DIR] [-j N] [--fail-fast]\n"
    "                       [--json] [--template T] [--toc-titles files|nav] [--quiet]\n"
    "                       [--dry-run]\n"
    "      Converts many books, N at once (default: two for each core), each all or nothing\n"
    "      on its own, each into its proposed paths or with --into into DIR; --recursive\n"
    "      takes every *.epub below a folder. A line for each book as it ends, then a\n"
    "      summary; --json gives an object a line for each book, with its report. Exit status\n"
    "      1 when any book failed; --fail-fast starts no book after a failure. --dry-run\n"
    "      tells for each book what its conversion would do, or why it would fail.\n"
    "  lintwick-cli recover BOOK.epub [--project P] [--source S]\n"
    "      Puts in order what an interrupted conversion or extraction left at the book's\n"
    "      project and source folder (by default the proposed ones) without converting:\n"
    "      finishes or takes back its commit and removes its temporary files.\n"
    "  lintwick-cli check PROJECT.wfpx|FOLDER... [--recursive] [--json]\n"
    "      Tells whether each project will open in Weftpress, and what is wrong where it\n"
    "      will not: every entry against its CRC-32, the entries a project needs, every path\n"
    "      it records looked up as Weftpress reaches it (through the Wine prefix's drives\n"
    "      off Windows), the home page and each page of its table of contents in its source\n"
    "      folder. A line for each thing wrong, naming the project; --json gives an object a\n"
    "      line for each project. --recursive takes every *.wfpx below a folder. Writes\n"
    "      nothing; exit status 1 when anything is wrong.\n"
    "  lintwick-cli completion bash|zsh|fish|powershell\n"
    "      Prints the script that completes lintwick-cli's commands, options, their values\n"
    "      and the books and projects they take in that shell. The packages install it where\n"
    "      each shell looks for it; the README tells how to load it by hand.\n"
    "  lintwick-cli --help | --version\n";

// The part of kUsage from the line that starts with `from` to the one that starts with `to`.
std::string UsageSlice(const std::string& from, const std::string& to) {
  // Both arguments have to begin a line of kUsage. The newline put before them keeps a command
  // named in the running text from matching.
  const std::string usage = kUsage;
  // The 1 steps over the newline that was searched for: "  lintwick-cli info" is found with its
  // newline at offset 6, right after "Usage:", and the slice begins at 7.
  const std::size_t begin = usage.find("\n" + from) + 1;
  // The search for `to` starts at `begin`, so it finds the next such line. The slice ends with the
  // newline before it, as the help of a command does. For convert it takes in both forms, since
  // the line of recover comes after the second.
  return usage.substr(begin, usage.find("\n" + to, begin) + 1 - begin);
}

TEST(CommandTable, HelpShowsTheUsageAndEachCommandItsOwn) {
  // The short -h is taken only here, in place of a command. After a command it is an unknown
  // option, as a test below shows.
  for (const char* help : {"--help", "-h"}) {
    const Outcome outcome = RunCommand({help});
    EXPECT_EQ(outcome.status, kExitDone);
    EXPECT_EQ(outcome.out, kUsage);
    EXPECT_EQ(outcome.err, "");
  }
  // Each slice runs to the next command in the order of kUsage, so a command added or moved there
  // needs its neighbours changed here as well.
  const std::pair<const char*, std::string> commands[] = {
      {"info", UsageSlice("  lintwick-cli info", "  lintwick-cli extract")},
      {"extract", UsageSlice("  lintwick-cli extract", "  lintwick-cli convert")},
      {"convert", UsageSlice("  lintwick-cli convert", "  lintwick-cli recover")},
      {"recover", UsageSlice("  lintwick-cli recover", "  lintwick-cli check")},
      {"check", UsageSlice("  lintwick-cli check", "  lintwick-cli completion")},
      {"completion", UsageSlice("  lintwick-cli completion", "  lintwick-cli --help")},
  };
  for (const auto& [command, usage] : commands) {
    // In the second form --help wins over an option that does not exist and over a book that is
    // not there, and for completion over a word that is no shell. So it has to be looked for
    // before the other arguments are judged.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{command, "--help"},
          std::vector<std::string>{command, "Book.epub", "--help", "--bogus"}}) {
      const Outcome outcome = RunCommand(arguments);
      EXPECT_EQ(outcome.status, kExitDone) << command;
      // The help is "Usage:" followed by the command's own lines, and the comparison is exact: a
      // line of another command would fail it.
      EXPECT_EQ(outcome.out, "Usage:\n" + usage) << command;
    }
  }
}

TEST(CommandTable, EachCommandsHelpListsEachOfItsOptions) {
  // The options are written with their brackets and value names, as in the first lines of a
  // command's usage. The bare "--json" would also match the sentence that explains it, and would
  // not show that the command lists it.
  const std::pair<const char*, std::vector<std::string>> commands[] = {
      {"info", {"[--json]"}},
      {"extract", {"[--source DIR]"}},
      {"recover", {"[--project P]", "[--source S]"}},
      {"convert",
       {"[--project P]", "[--exe E]", "[--source S]", "[--template T]", "[--title T]",
        "[--author A]", "[--toc-titles files|nav]", "[--quiet]", "[--report]", "[--recursive]",
        "[--into DIR]", "[-j N]", "[--fail-fast]", "[--json]"}},
      {"check", {"[--recursive]", "[--json]"}},
  };
  for (const auto& [command, shown] : commands) {
    const std::string help = RunCommand({command, "--help"}).out;
    for (const std::string& option : shown) {
      EXPECT_NE(help.find(option), std::string::npos) << command << " " << option << "\n" << help;
    }
  }
}

// Bad usage: the reason on the first line, then the whole usage, and status 2.
void ExpectUsageError(const std::vector<std::string>& arguments, const std::string& reason) {
  // The whole usage goes to the error stream here, while a --help that was asked for goes to the
  // output. A script that reads the output of a failed call therefore gets nothing. The checks do
  // not stop at the first failure, so each row of a table is tried.
  const Outcome outcome = RunCommand(arguments);
  EXPECT_EQ(outcome.status, kExitUsage) << reason;
  EXPECT_EQ(outcome.err, "lintwick-cli: " + reason + "\n" + kUsage) << reason;
  EXPECT_EQ(outcome.out, "");
}

TEST(CommandTable, AnOptionOfOneCommandIsRefusedByAnother) {
  // Most of these options do exist, but for another command, so the message has to name both the
  // option and the command that refuses it. Where a value follows, as in "-j 2", the option is
  // told and the value is not taken for a second book. The rows with -h and --version show that
  // these two belong in place of a command.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"info", "a.epub", "--source", "x"}, "unknown option \"--source\" for info"},
      {{"info", "a.epub", "-j", "2"}, "unknown option \"-j\" for info"},
      {{"info", "a.epub", "--into", "x"}, "unknown option \"--into\" for info"},
      {{"info", "a.epub", "--report"}, "unknown option \"--report\" for info"},
      {{"extract", "a.epub", "--json"}, "unknown option \"--json\" for extract"},
      {{"extract", "a.epub", "--recursive"}, "unknown option \"--recursive\" for extract"},
      {{"extract", "a.epub", "--template", "t"}, "unknown option \"--template\" for extract"},
      {{"recover", "a.epub", "--exe", "x"}, "unknown option \"--exe\" for recover"},
      {{"recover", "a.epub", "--toc-titles", "nav"}, "unknown option \"--toc-titles\" for recover"},
      {{"recover", "a.epub", "--fail-fast"}, "unknown option \"--fail-fast\" for recover"},
      {{"convert", "a.epub", "-h"}, "unknown option \"-h\" for convert"},
      {{"convert", "a.epub", "--version"}, "unknown option \"--version\" for convert"},
      {{"completion", "bash", "--json"}, "unknown option \"--json\" for completion"},
  };
  for (const auto& [arguments, reason] : cases) ExpectUsageError(arguments, reason);
}

TEST(CommandTable, OptionsOfOneBookAreRefusedInABatch) {
  // One book is already a batch when --json, --into, -j, --recursive or --fail-fast is given, and
  // then the options that fit a single book are refused. In the last row both --author and
  // --project are wrong and --author comes first on the command line, yet --project is named: the
  // order of the arguments does not decide which one is told.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"convert", "a.epub", "b.epub", "--report"},
       "--report tells of one book: give one, or --json for each book's report"},
      {{"convert", "a.epub", "--json", "--report"},
       "--report tells of one book: give one, or --json for each book's report"},
      {{"convert", "a.epub", "--into", "out", "--title", "x"},
       "--title names one book's paths or metadata: give one book"},
      {{"convert", "a.epub", "-j", "2", "--exe", "x"},
       "--exe names one book's paths or metadata: give one book"},
      {{"convert", "a.epub", "--recursive", "--source", "x"},
       "--source names one book's paths or metadata: give one book"},
      {{"convert", "a.epub", "--fail-fast", "--author", "x", "--project", "p"},
       "--project names one book's paths or metadata: give one book"},
  };
  for (const auto& [arguments, reason] : cases) ExpectUsageError(arguments, reason);
}

TEST(CommandTable, ValuesOutsideTheirRangeAreRefused) {
  // For -j the rows 0 and 10000 lie just outside the range on either side. "2x" shows that the
  // whole word has to be a number, not only its beginning. An empty value is still a value and is
  // refused as such, while an option at the very end gets "needs a value". The shell names are
  // matched by case, so "Bash" is refused. None and two shells give the same message, "takes one
  // of", as the number of words is wrong there and not a word.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"convert", "a.epub", "--toc-titles", "navigation"},
       "--toc-titles takes \"files\" or \"nav\", not \"navigation\""},
      {{"convert", "a.epub", "--toc-titles", ""},
       "--toc-titles takes \"files\" or \"nav\", not \"\""},
      {{"convert", "a.epub", "-j", "0"}, "-j takes a number of books from 1 to 9999, not \"0\""},
      {{"convert", "a.epub", "-j", "10000"},
       "-j takes a number of books from 1 to 9999, not \"10000\""},
      {{"convert", "a.epub", "-j", "2x"}, "-j takes a number of books from 1 to 9999, not \"2x\""},
      {{"convert", "a.epub", "-j", ""}, "-j takes a number of books from 1 to 9999, not \"\""},
      // Both wrong: the word is told first, wherever it stands.
      {{"convert", "a.epub", "-j", "0", "--toc-titles", "x"},
       "--toc-titles takes \"files\" or \"nav\", not \"x\""},
      {{"convert", "a.epub", "--toc-titles"}, "--toc-titles needs a value"},
      {{"convert", "a.epub", "-j"}, "-j needs a value"},
      {{"extract", "a.epub", "--source"}, "--source needs a value"},
      {{"completion", "tcsh"},
       "completion takes \"bash\" or \"zsh\" or \"fish\" or \"powershell\", not \"tcsh\""},
      {{"completion", "Bash"},
       "completion takes \"bash\" or \"zsh\" or \"fish\" or \"powershell\", not \"Bash\""},
      {{"completion"}, "completion takes one of \"bash\" or \"zsh\" or \"fish\" or \"powershell\""},
      {{"completion", "bash", "zsh"},
       "completion takes one of \"bash\" or \"zsh\" or \"fish\" or \"powershell\""},
  };
  // No file is needed for these rows, as the arguments are refused before any book is looked for.
  for (const auto& [arguments, reason] : cases) ExpectUsageError(arguments, reason);
  // The last value given counts; these are no usage errors, the book is only missing.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"convert", "missing.epub", "--toc-titles", "x", "--toc-titles",
                                 "nav"},
        std::vector<std::string>{"convert", "missing.epub", "--toc-titles", "files"},
        std::vector<std::string>{"info", "missing.epub", "--json", "--json"}}) {
    // kExitFailure shows that the arguments were accepted and the run got as far as the missing
    // book. In the first row the bad "x" is followed by "nav" and goes untold, so a value can only
    // be judged after all the arguments are read. A flag given twice, as --json is, does no harm.
    EXPECT_EQ(RunCommand(arguments).status, kExitFailure) << arguments.back();
  }
}

}  // namespace
}  // namespace lintwick::cli
