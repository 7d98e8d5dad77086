// How a command failed on a book, whatever failed: the one catch of the command line, and the
// two ways it tells a failure.
#pragma once

#include <string>

namespace lintwick::cli {

struct Failure {
  enum class Cause {
    kNone,
    kReason,    // what the failure concerns: a file, an entry, an item, the system's words
    kTemplate,  // the template that the builder's box is about
  };
  std::string message;
  Cause cause_kind = Cause::kNone;
  std::string cause;
  int signal = 0;  // of an interruption, else 0
};

// The failure that the exception being handled tells. Call it only inside a catch block: what
// is no std::exception is thrown on.
Failure CurrentFailure();

// The failure as the lines on the error stream that a command on one book ends with.
std::string FailureLines(const std::string& book, const Failure& failure);

// The failure on one line, as a batch tells it after the book.
std::string FailureLine(const Failure& failure);

}  // namespace lintwick::cli
