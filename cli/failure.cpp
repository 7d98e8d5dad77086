/*
 * Turns the exception in flight into a plain Failure value, then words that value for one book or
 * for a batch.
 */
#include "cli/failure.h"

#include <exception>

#include "cli/messages.h"
#include "platform/detailed_error.h"
#include "platform/platform.h"

namespace lintwick::cli {

Failure CurrentFailure() {
  try {
    // Rethrows the current exception so that the handlers below can sort it by type; with none
    // being handled, this would terminate the program.
    throw;
  } catch (const platform::Interrupted& interrupted) {
    return {messages::kInterrupted, Failure::Cause::kNone, "", interrupted.signal()};
  } catch (const platform::DetailedError& error) {
    return {error.what(), Failure::Cause::kReason, error.cause(), 0};
  } catch (const std::exception& error) {
    return {error.what(), Failure::Cause::kNone, "", 0};
  }
}

std::string FailureLines(const std::string& book, const Failure& failure) {
  std::string lines = messages::AboutBook(book, failure.message) + "\n";
  // Here the cause gets a line of its own, whichever kind it is.
  if (failure.cause_kind != Failure::Cause::kNone) lines += failure.cause + "\n";
  return lines;
}

std::string FailureLine(const Failure& failure) {
  // Gives "message: cause" for a reason and "message (cause)" for a template.
  switch (failure.cause_kind) {
    case Failure::Cause::kReason:
      return messages::WithReason(failure.message, failure.cause);
    case Failure::Cause::kTemplate:
      return messages::WithTemplate(failure.message, failure.cause);
    case Failure::Cause::kNone:
      break;
  }
  return failure.message;
}

}  // namespace lintwick::cli
