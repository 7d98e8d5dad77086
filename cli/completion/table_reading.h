// The table of commands as every shell's script reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "platform/text_helpers.h"

namespace lintwick::cli::completion {

using platform::Joined;

// The options a command takes: its own, then --help.
std::vector<const OptionDef*> OptionsOf(const CommandDef& command);

// The options the program takes in place of a command.
std::vector<const OptionDef*> ProgramOptions();

// Every option that a command takes, each once, in the order first met.
std::vector<const OptionDef*> CommandOptions();

// The names of the commands, in the table's order.
std::vector<std::string_view> CommandNames();

// The option's name without its dashes: "toc-titles", "j".
std::string_view BareName(const OptionDef& option);

// The name of the option's value: the command's own, else the option's, else its bare name.
std::string_view ValueName(const CommandDef& command, const OptionDef& option);

// Whether the command takes one operand only.
bool TakesOneOperand(const CommandDef& command);

// The names of `options`.
std::vector<std::string_view> NamesOf(const std::vector<const OptionDef*>& options);

}  // namespace lintwick::cli::completion
