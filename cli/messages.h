// The command line's own messages, shown as they are; the conversion's come from its subsystems.
#pragma once

#include <string>
#include <string_view>

#include "platform/concat.h"

namespace lintwick::cli::messages {

using platform::Concat;

// Bad usage, followed by the usage.
inline constexpr const char* kNoCommand = "no command given";
inline std::string UnknownCommand(std::string_view command) {
  return Concat({"unknown command \"", command, "\""});
}
inline std::string NeedsValue(std::string_view option) {
  return Concat({option, " needs a value"});
}
inline std::string UnknownOption(std::string_view option, std::string_view command) {
  return Concat({"unknown option \"", option, "\" for ", command});
}
inline constexpr const char* kMoreThanOneBook = "more than one book given";
inline constexpr const char* kNoBook = "no book given";
inline std::string BadTocTitles(std::string_view value) {
  return Concat({"--toc-titles takes \"files\" or \"nav\", not \"", value, "\""});
}

// "recover" where no interrupted run left anything.
inline constexpr const char* kNothingToRecover = "No interrupted conversion was found there";
// An interruption, after the conversion has been taken back.
inline constexpr const char* kInterrupted = "Interrupted: nothing was changed";

// The second line of the builder's boxes: the template they are about.
inline std::string InTemplate(std::string_view template_path) {
  return Concat({"in the template \"", template_path, "\""});
}
inline constexpr const char* kInBuiltinTemplate = "in the built-in template";

}  // namespace lintwick::cli::messages
