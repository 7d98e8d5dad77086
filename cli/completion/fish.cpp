// fish: `complete` rules, each under the condition of the command it serves.
#include <string>

#include "cli/completion/scripts.h"
#include "cli/completion/table_reading.h"
#include "platform/concat.h"

namespace lintwick::cli::completion {

namespace {

using platform::Concat;

// The rule's head: the program, and the condition that the line names `command` ("" for none).
std::string Rule(std::string_view command) {
  if (command.empty()) return "complete -c lintwick-cli -n __lintwick_cli_command";
  return Concat({"complete -c lintwick-cli -n '__lintwick_cli_command ", command, "'"});
}

// The option as fish names it: -l for a long one, -s for one letter.
std::string OptionName(const OptionDef& option) {
  return Concat({option.name.starts_with("--") ? " -l " : " -s ", BareName(option)});
}

// What follows the option: nothing, a file, a folder, one of its words, or text of the user's.
std::string_view ValueOf(const OptionDef& option) {
  switch (option.takes) {
    case Takes::kNothing:
      return "";
    case Takes::kFile:
      return " -r -F";
    case Takes::kFolder:
      return " -x -a '(__fish_complete_directories (commandline -ct))'";
    case Takes::kChoice:
    case Takes::kText:
    case Takes::kCount:
      break;
  }
  return " -x";
}

std::string OptionRule(std::string_view command, const OptionDef& option) {
  std::string rule = Rule(command) + OptionName(option) + std::string(ValueOf(option));
  if (option.takes == Takes::kChoice) rule += Concat({" -a '", Joined(option.choices, " "), "'"});
  return rule + "\n";
}

std::string CommandRules(const CommandDef& command) {
  std::string rules = Rule(command.name);
  if (command.words.empty()) {
    rules += Concat({" -a '(__lintwick_cli_files ", command.extension, ")'\n"});
  } else {
    rules += Concat({" -x -a '", Joined(command.words, " "), "'\n"});
  }
  for (const OptionDef* option : OptionsOf(command)) rules += OptionRule(command.name, *option);
  return rules;
}

}  // namespace

std::string FishScript() {
  std::string script =
      R"(# fish completion for lintwick-cli, as "lintwick-cli completion fish" prints it.

# Whether the command line names no command yet (no argument), or the command $argv[1].
function __lintwick_cli_command
    set -l words (commandline -opc)
    if test (count $argv) -eq 0
        test (count $words) -eq 1
    else
        test (count $words) -ge 2; and test "$words[2]" = "$argv[1]"
    end
end

# The folders, and the files whose names end in $argv[1] in any case, below what was typed.
function __lintwick_cli_files
    for path in (commandline -ct)*
        if test -d $path
            echo $path/
        else if string match -qi -- "*$argv[1]" $path
            echo $path
        end
    end
end

# Files only where a command or an option takes them.
complete -c lintwick-cli -f
)";
  script += Concat({Rule(""), " -a '", Joined(CommandNames(), " "), "'\n"});
  for (const OptionDef* option : ProgramOptions()) script += OptionRule("", *option);
  for (const CommandDef* command : AllCommands()) script += CommandRules(*command);
  return script;
}

}  // namespace lintwick::cli::completion
