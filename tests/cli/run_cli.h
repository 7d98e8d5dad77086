// lintwick-cli's command line run in the test's process, its streams caught.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace lintwick::test {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

inline Outcome RunCommand(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = cli::RunCli(arguments, out, err, /*show_progress=*/false);
  return {status, out.str(), err.str()};
}

}  // namespace lintwick::test
