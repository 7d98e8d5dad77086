// lintwick-cli check: projects read and every path they record looked up, nothing written.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lintwick::cli {

// Checks each of `projects` (full paths) and tells each thing wrong on a line of its own naming
// the project, or with `json` one object a line for each project. kExitDone when nothing is
// wrong with any, kExitFailure otherwise.
int CheckProjects(const std::vector<std::string>& projects, bool json, std::ostream& out);

}  // namespace lintwick::cli
