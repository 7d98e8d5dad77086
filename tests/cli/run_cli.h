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

// A path inside a JSON string: Windows' separators come escaped.
inline std::string InJson(const std::string& path) {
  std::string escaped;
  for (const char c : path) {
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace lintwick::test
