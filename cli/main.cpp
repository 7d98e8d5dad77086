#include <ostream>

#include "cli/cli.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  namespace platform = lintwick::platform;
  // Ctrl-C and the system's requests to stop take a conversion back instead of cutting it off.
  platform::CatchInterrupts();
  std::ostream out(&platform::StandardStreamBuffer(platform::StandardStream::kOutput));
  std::ostream err(&platform::StandardStreamBuffer(platform::StandardStream::kError));
  // As std::cerr: every message at once, after what the output had before it.
  err.tie(&out);
  err.setf(std::ios::unitbuf);
  const int status = lintwick::cli::RunCli(platform::CommandLineArguments(argc, argv), out, err,
                                           platform::StandardErrorIsTerminal());
  out.flush();
  platform::InterruptionHandled();
  return status;
}
