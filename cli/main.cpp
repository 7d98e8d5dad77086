#include <iostream>

#include "cli/cli.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return lintwick::cli::RunCli(arguments, std::cout, std::cerr,
                               lintwick::platform::StandardErrorIsTerminal());
}
