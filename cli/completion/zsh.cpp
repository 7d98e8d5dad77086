// zsh: a completion function of _arguments descriptions, autoloaded by its #compdef line from a
// folder of $fpath, or registered with compdef when the script is sourced.
#include <string>

#include "cli/completion/scripts.h"
#include "cli/completion/table_reading.h"
#include "platform/concat.h"

namespace lintwick::cli::completion {

namespace {

using platform::Concat;

// A line of an _arguments call, `indent` deep: the description in single quotes, then a
// backslash.
std::string DescriptionLine(std::string_view indent, std::string_view description) {
  return Concat({indent, "'", description, "' \\\n"});
}

// The description of one option: its name, and what its value is.
std::string OptionDescription(const CommandDef& command, const OptionDef& option) {
  const std::string head = Concat({option.name, ":", ValueName(command, option), ":"});
  switch (option.takes) {
    case Takes::kNothing:
      return std::string(option.name);
    case Takes::kFile:
      return head + "_files";
    case Takes::kFolder:
      return head + "_files -/";
    case Takes::kChoice:
      return Concat({head, "(", Joined(option.choices, " "), ")"});
    case Takes::kText:
    case Takes::kCount:
      break;
  }
  // A value of the user's own: its name shown, nothing offered.
  return head + " ";
}

// The description of the operands: the command's words, or its files (with folders to go into).
std::string OperandDescription(const CommandDef& command) {
  const std::string_view position = TakesOneOperand(command) ? "1" : "*";
  if (!command.words.empty()) {
    return Concat({position, ":", command.name, ":(", Joined(command.words, " "), ")"});
  }
  return Concat({position, ":*", command.extension, ":_files -g \"*.(#i)",
                 command.extension.substr(1), "(-.)\""});
}

std::string CommandCases() {
  std::string cases;
  for (const CommandDef* command : AllCommands()) {
    cases += Concat({"    ", command->name, ")\n      _arguments \\\n"});
    for (const OptionDef* option : OptionsOf(*command)) {
      cases += DescriptionLine("        ", OptionDescription(*command, *option));
    }
    cases += Concat({"        '", OperandDescription(*command), "' && ret=0\n      ;;\n"});
  }
  return cases;
}

std::string ProgramDescriptions() {
  std::string descriptions;
  for (const OptionDef* option : ProgramOptions())
    descriptions += DescriptionLine("    ", option->name);
  return descriptions;
}

}  // namespace

std::string ZshScript() {
  return Concat({R"(#compdef lintwick-cli
# zsh completion for lintwick-cli, as "lintwick-cli completion zsh" prints it.

_lintwick-cli() {
  local context state state_descr line ret=1
  typeset -A opt_args
  _arguments -C \
)",
                 ProgramDescriptions(), "    '1:command:(", Joined(CommandNames(), " "), R"()' \
    '*::argument:->argument' && ret=0
  [[ $state == argument ]] || return ret
  case $words[1] in
)",
                 CommandCases(), R"(  esac
  return ret
}

# Autoloaded from $fpath the file is the function's body: it defines the function and runs it.
# Sourced, it registers the function.
if [[ $funcstack[1] == _lintwick-cli ]]; then
  _lintwick-cli "$@"
else
  compdef _lintwick-cli lintwick-cli
fi
)"});
}

}  // namespace lintwick::cli::completion
