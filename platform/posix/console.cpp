// A terminal takes UTF-8 bytes as they are.
#include <unistd.h>

#include <iostream>

#include "platform/platform.h"

namespace lintwick::platform {

bool StandardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

std::streambuf& StandardStreamBuffer(StandardStream stream) {
  if (stream == StandardStream::kOutput) return *std::cout.rdbuf();
  return *std::cerr.rdbuf();
}

}  // namespace lintwick::platform
