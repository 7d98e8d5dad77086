// bash: a function that fills COMPREPLY with compgen, registered with `complete -F`.
#include <string>
#include <vector>

#include "cli/completion/scripts.h"
#include "cli/completion/table_reading.h"
#include "platform/concat.h"

namespace lintwick::cli::completion {

namespace {

using platform::Concat;

// A glob that matches names ending in `extension` in any case: ".epub" gives
// "*.[eE][pP][uU][bB]", as Windows and our own listing of folders match them.
std::string AnyCaseGlob(std::string_view extension) {
  std::string glob = "*";
  for (const char c : extension) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter) {
      glob += c;
      continue;
    }
    const char lower = static_cast<char>(c | 0x20);
    glob += {'[', lower, static_cast<char>(lower & ~0x20), ']'};
  }
  return glob;
}

// The case of `case $prev in` for the options whose values are completed the same way.
std::string ValueCase(const std::vector<std::string_view>& options, std::string_view completion) {
  if (options.empty()) return "";
  return Concat({"  ", Joined(options, " | "), ") ", completion, "return ;;\n"});
}

// What follows each option that takes a value.
std::string ValueCases() {
  std::vector<std::string_view> files;
  std::vector<std::string_view> folders;
  std::vector<std::string_view> free;
  std::string choices;
  for (const OptionDef* option : CommandOptions()) {
    switch (option->takes) {
      case Takes::kNothing:
        break;
      case Takes::kFile:
        files.push_back(option->name);
        break;
      case Takes::kFolder:
        folders.push_back(option->name);
        break;
      case Takes::kText:
      case Takes::kCount:
        free.push_back(option->name);
        break;
      case Takes::kChoice:
        choices +=
            ValueCase({option->name}, Concat({"COMPREPLY=($(compgen -W '",
                                              Joined(option->choices, " "), "' -- \"$cur\")); "}));
        break;
    }
  }
  return ValueCase(files, "_lintwick_cli_paths '*'; ") +
         ValueCase(folders, "_lintwick_cli_paths ''; ") + choices + ValueCase(free, "");
}

// Each command's options, and the words or the files it takes.
std::string CommandCases() {
  std::string cases;
  for (const CommandDef* command : AllCommands()) {
    cases += Concat(
        {"  ", command->name, ") options='", Joined(NamesOf(OptionsOf(*command)), " "), "'"});
    if (command->words.empty()) {
      cases += Concat({" pattern='", AnyCaseGlob(command->extension), "'"});
    } else {
      cases += Concat({" words='", Joined(command->words, " "), "'"});
    }
    cases += " ;;\n";
  }
  return cases;
}

}  // namespace

std::string BashScript() {
  return Concat({R"(# bash completion for lintwick-cli, as "lintwick-cli completion bash" prints it.

# Folders, and the files whose names match $1 ("" for none, "*" for any).
_lintwick_cli_paths() {
  local IFS=$'\n'
  compopt -o filenames 2>/dev/null
  if [[ $1 == "*" ]]; then
    COMPREPLY=($(compgen -f -- "$cur"))
  else
    COMPREPLY=($(compgen -d -- "$cur"))
    [[ -z $1 ]] || COMPREPLY+=($(compgen -f -X "!$1" -- "$cur"))
  fi
}

_lintwick_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()
  if ((COMP_CWORD == 1)); then
    COMPREPLY=($(compgen -W ')",
                 Joined(CommandNames(), " "), " ", Joined(NamesOf(ProgramOptions()), " "),
                 R"(' -- "$cur"))
    return
  fi
  # The value of the option before.
  case $prev in
)",
                 ValueCases(), R"(  esac
  local options= pattern= words=
  case ${COMP_WORDS[1]} in
)",
                 CommandCases(), R"(  *) return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  elif [[ -n $words ]]; then
    COMPREPLY=($(compgen -W "$words" -- "$cur"))
  else
    _lintwick_cli_paths "$pattern"
  fi
}

complete -F _lintwick_cli lintwick-cli
)"});
}

}  // namespace lintwick::cli::completion
