// The command line's own messages, shown as they are; the conversion's come from its subsystems.
#pragma once

#include <string>
#include <string_view>

#include "platform/concat.h"
#include "project/messages.h"
#include "project/template_failure.h"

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

inline std::string BadJobs(std::string_view value) {
  return Concat({"-j takes a number of books from 1 to 9999, not \"", value, "\""});
}
// Options of convert that only one book can take.
inline std::string OneBookOnly(std::string_view option) {
  return Concat({option, " names one book's paths or metadata: give one book"});
}
inline constexpr const char* kReportOfOneBook =
    "--report tells of one book: give one, or --json for each book's report";
inline std::string FolderNeedsRecursive(std::string_view folder) {
  return Concat({"\"", folder, "\" is a folder: give --recursive to convert the books below it"});
}
inline std::string NoBooksIn(std::string_view folder) {
  return Concat({"no book (*.epub) below \"", folder, "\""});
}

// Two books of one batch that would share a place; nothing is converted then.
inline std::string PlacesClash(std::string_view first, std::string_view second,
                               std::string_view place) {
  return Concat({"\"", first, "\" and \"", second, "\" would both be converted into \"", place,
                 "\"; nothing was converted"});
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
// The template of a conversion given its path, "" for the built-in one.
inline std::string TemplateCause(std::string_view template_path) {
  return template_path.empty() ? std::string(kInBuiltinTemplate) : InTemplate(template_path);
}
// A template failure's message, after "Fatal Error: " when it is of that kind.
inline std::string TemplateFailureText(const project::TemplateFailure& failure) {
  if (failure.kind() == project::FailureKind::kError) return failure.what();
  return Concat({project::messages::kFatalError, ": ", failure.what()});
}

}  // namespace lintwick::cli::messages
