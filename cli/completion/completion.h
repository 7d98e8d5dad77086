// The scripts that complete lintwick-cli's command line in the shells, made from the table of
// commands: what `lintwick-cli completion SHELL` prints.
#pragma once

#include <string>
#include <string_view>

namespace lintwick::cli {

// The script for `shell`, one of the words of the completion command.
std::string CompletionScript(std::string_view shell);

}  // namespace lintwick::cli
