// Running the tools that cross-check what we write (python3, unzip, zip, xmllint) from tests.
#pragma once

#include <cstdlib>
#include <string>

namespace lintwick::test {

// Whether `tool` can be run. The tools run through a POSIX shell, which Windows lacks: there
// the cross-checks skip themselves.
inline bool HaveTool(const std::string& tool) {
#ifdef _WIN32
  (void)tool;
  return false;
#else
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
#endif
}

// The text as one word for the shell.
inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace lintwick::test
