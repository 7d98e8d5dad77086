// Each shell's completion script, made from the table of commands.
#pragma once

#include <string>

namespace lintwick::cli::completion {

std::string BashScript();
std::string ZshScript();
std::string FishScript();
std::string PowerShellScript();

}  // namespace lintwick::cli::completion
