/*
 * Flattens the command table into the lists of options and names that the shell scripts join into
 * text. The lists hold pointers and views into the table, not copies, and options are told apart
 * by address, so a command must refer to the shared definition of an option.
 */
#include "cli/completion/table_reading.h"

#include <algorithm>

namespace lintwick::cli::completion {

std::vector<const OptionDef*> OptionsOf(const CommandDef& command) {
  std::vector<const OptionDef*> options;
  for (const OptionUse& use : command.options) options.push_back(use.option);
  // Every command shows its own usage on --help.
  options.push_back(&options::kHelp);
  return options;
}

std::vector<const OptionDef*> ProgramOptions() {
  return {&options::kHelp, &options::kShortHelp, &options::kVersion};
}

std::vector<const OptionDef*> CommandOptions() {
  std::vector<const OptionDef*> all;
  for (const CommandDef* command : AllCommands()) {
    for (const OptionDef* option : OptionsOf(*command)) {
      // Every command brings --help, yet it's kept once, at the place where the first command put
      // it.
      if (std::find(all.begin(), all.end(), option) == all.end()) all.push_back(option);
    }
  }
  return all;
}

std::vector<std::string_view> CommandNames() {
  std::vector<std::string_view> names;
  for (const CommandDef* command : AllCommands()) names.push_back(command->name);
  return names;
}

std::string_view BareName(const OptionDef& option) {
  // A view into the option's name, shortened from the front; nothing is copied.
  std::string_view name = option.name;
  while (name.starts_with("-")) name.remove_prefix(1);
  return name;
}

std::string_view ValueName(const CommandDef& command, const OptionDef& option) {
  for (const OptionUse& use : command.options) {
    // An empty placeholder doesn't count as the command's own, so the search falls through to the
    // option's.
    if (use.option == &option && !use.placeholder.empty()) return use.placeholder;
  }
  return option.placeholder.empty() ? BareName(option) : option.placeholder;
}

bool TakesOneOperand(const CommandDef& command) {
  return !command.many_books && command.files.empty();
}

std::vector<std::string_view> NamesOf(const std::vector<const OptionDef*>& options) {
  std::vector<std::string_view> names;
  for (const OptionDef* option : options) names.push_back(option->name);
  return names;
}

}  // namespace lintwick::cli::completion
