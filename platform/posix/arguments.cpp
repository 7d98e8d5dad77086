// Arguments as the system hands them to main: POSIX systems pass file names as their bytes,
// which the core takes for UTF-8.
#include "platform/platform.h"

namespace lintwick::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace lintwick::platform
