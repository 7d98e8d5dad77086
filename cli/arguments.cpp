/*
 * Turns a list of words into a checked Command. The first word picks the command's definition; one
 * pass sorts the rest into flags, values and books, and only then are the operands and values
 * checked. The first fault found leaves as a UsageError, so a caller never receives a half-checked
 * Command. Options are keyed by the address of their definition, so lookups must pass the very
 * object the command's table points to.
 */
#include "cli/arguments.h"

#include <algorithm>

#include "cli/messages.h"
#include "platform/file_system_path.h"

namespace lintwick::cli {

namespace {

// Matches the whole word, and only among this command's own options; another command's option
// gives null.
const OptionDef* FindOption(const CommandDef& command, const std::string& name) {
  for (const OptionUse& use : command.options) {
    if (use.option->name == name) return use.option;
  }
  return nullptr;
}

// Accepts 1 to 9999: "0012" passes, "0000" and "12345" do not. The length and digit tests come
// first so that stoi can neither overflow nor throw.
bool IsCount(const std::string& value) {
  return !value.empty() && value.size() <= 4 &&
         value.find_first_not_of("0123456789") == std::string::npos && std::stoi(value) != 0;
}

// A command on words takes one of them; one on files at least one.
void CheckOperands(const Command& command) {
  const CommandDef& def = *command.def;
  if (!def.words.empty()) {
    if (command.books.size() != 1) throw UsageError(messages::NeedsOneWord(def.name, def.words));
    if (std::find(def.words.begin(), def.words.end(), command.word()) == def.words.end()) {
      throw UsageError(messages::BadChoice(def.name, def.words, command.word()));
    }
  } else if (command.books.empty()) {
    throw UsageError(def.files.empty() ? messages::kNoBook : messages::kNoProject);
  }
}

// A word out of its choices is told before a count out of its range.
void CheckValues(const Command& command) {
  // The map is ordered by address, so of two bad choices the one reported need not be the first
  // typed.
  for (const auto& [option, value] : command.values) {
    const auto& choices = option->choices;
    if (option->takes == Takes::kChoice &&
        std::find(choices.begin(), choices.end(), value) == choices.end()) {
      throw UsageError(messages::BadChoice(option->name, choices, value));
    }
  }
  for (const auto& [option, value] : command.values) {
    if (option->takes == Takes::kCount && !IsCount(value)) {
      throw UsageError(messages::BadCount(option->name, value));
    }
  }
}

}  // namespace

bool Command::Given(const OptionDef& option) const {
  return flags.contains(&option) || values.contains(&option);
}

std::optional<std::string> Command::Value(const OptionDef& option) const {
  const auto it = values.find(&option);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

std::string Command::Value(const OptionDef& option, const std::string& fallback) const {
  return Value(option).value_or(fallback);
}

// The default is the first of the choices, so the option must have at least one.
std::string Command::Choice(const OptionDef& option) const {
  return Value(option, std::string(option.choices.front()));
}

Command ParseCommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) throw UsageError(messages::kNoCommand);
  Command command;
  command.def = FindCommand(arguments[0]);
  if (command.def == nullptr) throw UsageError(messages::UnknownCommand(arguments[0]));
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (const OptionDef* option = FindOption(*command.def, argument)) {
      if (option->takes == Takes::kNothing) {
        command.flags.insert(option);
        continue;
      }
      // The next word is the value even if it begins with a dash. A repeated option keeps its last
      // value.
      if (i + 1 == arguments.size()) throw UsageError(messages::NeedsValue(argument));
      const std::string& value = arguments[++i];
      // Every layer below takes full paths, and the project records them.
      command.values[option] =
          TakesPath(*option) && !value.empty() ? platform::FullPath(value) : value;
    } else if (argument.starts_with("-")) {
      throw UsageError(messages::UnknownOption(argument, command.def->name));
    } else if (command.books.empty() || command.def->many_books || !command.def->files.empty() ||
               !command.def->words.empty()) {
      // Commands on words or files gather every operand here; CheckOperands judges their number
      // afterwards.
      command.books.push_back(argument);
    } else {
      throw UsageError(messages::kMoreThanOneBook);
    }
  }
  CheckOperands(command);
  CheckValues(command);
  return command;
}

}  // namespace lintwick::cli
