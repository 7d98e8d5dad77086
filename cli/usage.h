// The usage that --help prints, made from the table of commands.
#pragma once

#include <string>

#include "cli/commands.h"

namespace lintwick::cli {

// Every command's usage, then the options the program takes alone.
std::string Usage();

// One command's usage: its form, or its one-book and batch forms, each with what it does.
std::string CommandUsage(const CommandDef& command);

}  // namespace lintwick::cli
