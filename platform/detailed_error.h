// An error whose message is the one the window shows, with its cause where it is known: the
// file, the entry or the item it concerns. The command line shows the cause on a line of its
// own; the window keeps to the message.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace lintwick::platform {

class DetailedError : public std::runtime_error {
 public:
  DetailedError(const std::string& message, std::string cause)
      : std::runtime_error(message), cause_(std::move(cause)) {}
  const std::string& cause() const { return cause_; }

 private:
  std::string cause_;
};

}  // namespace lintwick::platform
