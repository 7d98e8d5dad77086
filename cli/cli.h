// lintwick-cli: the conversion without the window.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lintwick::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Runs the command line `arguments` (without the program name). `show_progress` draws the
// extraction's progress bar on `err`.
int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
           bool show_progress);

}  // namespace lintwick::cli
