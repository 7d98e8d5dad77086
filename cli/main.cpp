#include <iostream>

#include "cli/cli.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  return lintwick::cli::RunCli(lintwick::platform::CommandLineArguments(argc, argv), std::cout,
                               std::cerr, lintwick::platform::StandardErrorIsTerminal());
}
