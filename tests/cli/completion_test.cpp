// lintwick-cli completion: the script each shell is given. The scripts are tried in bash, zsh
// and fish by shell_completion.py; PowerShell is not at hand, so its script is read here.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "tests/cli/run_cli.h"

namespace lintwick::cli {
namespace {

using test::Outcome;
using test::RunCommand;

TEST(Completion, EachShellGetsItsOwnScript) {
  const std::pair<const char*, const char*> shells[] = {
      {"bash", "# bash completion for lintwick-cli"},
      {"zsh", "#compdef lintwick-cli\n"},
      {"fish", "# fish completion for lintwick-cli"},
      {"powershell", "# PowerShell completion for lintwick-cli"},
  };
  for (const auto& [shell, first_line] : shells) {
    const Outcome outcome = RunCommand({"completion", shell});
    EXPECT_EQ(outcome.status, kExitDone) << shell;
    EXPECT_EQ(outcome.err, "") << shell;
    EXPECT_TRUE(outcome.out.starts_with(first_line)) << shell << "\n" << outcome.out;
  }
}

// Every occurrence of `word` in `script` that stands alone (not inside a longer word).
std::vector<std::size_t> Occurrences(const std::string& script, const std::string& word) {
  std::vector<std::size_t> at;
  const auto is_word_char = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
  };
  for (std::size_t i = script.find(word); i != std::string::npos; i = script.find(word, i + 1)) {
    const bool starts = i == 0 || !is_word_char(script[i - 1]);
    const std::size_t end = i + word.size();
    const bool ends = end == script.size() || !is_word_char(script[end]);
    if (starts && ends) at.push_back(i);
  }
  return at;
}

TEST(Completion, PowerShellQuotesEveryCommandOptionAndWord) {
  const std::string script = RunCommand({"completion", "powershell"}).out;
  ASSERT_NE(script.find("Register-ArgumentCompleter -Native -CommandName 'lintwick-cli', "
                        "'lintwick-cli.exe' -ScriptBlock {"),
            std::string::npos)
      << script;
  const std::vector<std::string> words = {
      "info",     "extract",      "convert",   "recover",  "check",       "completion",
      "--json",   "--source",     "--project", "--exe",    "--template",  "--title",
      "--author", "--toc-titles", "--quiet",   "--report", "--recursive", "--into",
      "-j",       "--fail-fast",  "--dry-run", "--help",   "-h",          "--version",
      "files",    "nav",          "bash",      "zsh",      "fish",        "powershell",
      ".epub",    ".wfpx"};
  for (const std::string& word : words) {
    const std::vector<std::size_t> at = Occurrences(script, word);
    EXPECT_FALSE(at.empty()) << word;
    for (const std::size_t i : at) {
      // Comments speak of files and folders in words of their own.
      const std::size_t line = script.rfind('\n', i) + 1;
      if (script.find_first_not_of(' ', line) != std::string::npos &&
          script[script.find_first_not_of(' ', line)] == '#') {
        continue;
      }
      EXPECT_TRUE(i > 0 && script[i - 1] == '\'' && script[i + word.size()] == '\'')
          << word << " unquoted at " << script.substr(i > 20 ? i - 20 : 0, 50);
    }
  }
  // What each option's value is, and each command's options and operands.
  for (const char* entry :
       {"'--toc-titles' = @('files', 'nav')", "'--source' = 'folder'", "'--into' = 'folder'",
        "'--project' = 'file'", "'--exe' = 'file'", "'--template' = 'file'", "'-j' = 'text'",
        "'check' = @{ Options = @('--recursive', '--json', '--help'); Files = '.wfpx' }",
        "'info' = @{ Options = @('--json', '--help'); Files = '.epub' }",
        "'completion' = @{ Options = @('--help'); Words = @('bash', 'zsh', 'fish', "
        "'powershell') }",
        "$programOptions = @('--help', '-h', '--version')"}) {
    EXPECT_NE(script.find(entry), std::string::npos) << entry << "\n" << script;
  }
}

}  // namespace
}  // namespace lintwick::cli
