#include <iostream>

#include "cli/cli.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  // Ctrl-C and the system's requests to stop take a conversion back instead of cutting it off.
  lintwick::platform::CatchInterrupts();
  const int status =
      lintwick::cli::RunCli(lintwick::platform::CommandLineArguments(argc, argv), std::cout,
                            std::cerr, lintwick::platform::StandardErrorIsTerminal());
  lintwick::platform::InterruptionHandled();
  return status;
}
