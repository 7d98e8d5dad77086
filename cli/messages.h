// The command line's own messages, shown as they are; the conversion's come from its subsystems.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "epub/extraction/manifest_plan.h"
#include "platform/concat.h"
#include "platform/text_helpers.h"
#include "project/messages.h"
#include "project/template_failure.h"

namespace lintwick::cli::messages {

using platform::Concat;

inline constexpr std::string_view kProgram = "lintwick-cli";
// A line of the program's own on the error stream.
inline std::string FromProgram(std::string_view text) {
  return Concat({kProgram, ": ", text});
}
// A line about one book: every failure and notice names the book it concerns.
inline std::string AboutBook(std::string_view book, std::string_view text) {
  return FromProgram(Concat({book, ": ", text}));
}
inline std::string Version(std::string_view version) {
  return Concat({kProgram, " ", version});
}

// The usage: each command's forms, each followed by what it does.
inline constexpr const char* kUsageHeading = "Usage:\n";
inline constexpr std::string_view kOneBook = "BOOK.epub";
inline constexpr std::string_view kManyBooks = "BOOK.epub|FOLDER...";
inline constexpr const char* kInfoHelp =
    "      Checks the book; prints its title, author and the proposed project, program and\n"
    "      source-folder paths (with --json also as the project records them: the paths by\n"
    "      which Weftpress, under Wine off Windows, reaches them; the manifest items\n"
    "      that are obfuscated fonts, and those that are encrypted; and the report of what\n"
    "      a conversion would pass over or mend).\n";
inline constexpr const char* kExtractHelp =
    "      Extracts every file of the book's manifest into DIR (default: the proposed source\n"
    "      folder).\n";
inline constexpr const char* kConvertHelp =
    "      Extracts the book and writes its Weftpress project; every path defaults to the\n"
    "      proposed one, title and author to the book's. The table of contents titles each\n"
    "      page with its file name, or with --toc-titles nav with the book's own label for\n"
    "      it (its navigation document, else its NCX) where it has one. --report tells what\n"
    "      the conversion passed over or mended: remote items, fonts it\n"
    "      de-obfuscated, hrefs it read as URLs. --dry-run makes every check a conversion\n"
    "      makes before writing, tells what it would create and replace, and writes nothing.\n";
inline constexpr const char* kBatchHelp =
    "      Converts many books, N at once (default: two for each core), each all or nothing\n"
    "      on its own, each into its proposed paths or with --into into DIR; --recursive\n"
    "      takes every *.epub below a folder. A line for each book as it ends, then a\n"
    "      summary; --json gives an object a line for each book, with its report. Exit status\n"
    "      1 when any book failed; --fail-fast starts no book after a failure. --dry-run\n"
    "      tells for each book what its conversion would do, or why it would fail.\n";
inline constexpr const char* kRecoverHelp =
    "      Puts in order what an interrupted conversion or extraction left at the book's\n"
    "      project and source folder (by default the proposed ones) without converting:\n"
    "      finishes or takes back its commit and removes its temporary files.\n";
inline constexpr std::string_view kProjects = "PROJECT.wfpx|FOLDER...";
inline constexpr const char* kCheckHelp =
    "      Tells whether each project will open in Weftpress, and what is wrong where it\n"
    "      will not: every entry against its CRC-32, the entries a project needs, every path\n"
    "      it records looked up as Weftpress reaches it (through the Wine prefix's drives\n"
    "      off Windows), the home page and each page of its table of contents in its source\n"
    "      folder. A line for each thing wrong, naming the project; --json gives an object a\n"
    "      line for each project. --recursive takes every *.wfpx below a folder. Writes\n"
    "      nothing; exit status 1 when anything is wrong.\n";
inline constexpr const char* kCompletionHelp =
    "      Prints the script that completes lintwick-cli's commands, options, their values\n"
    "      and the books and projects they take in that shell. The packages install it where\n"
    "      each shell looks for it; the README tells how to load it by hand.\n";
// The usage's last line: the options the program takes alone.
inline std::string ProgramOptionsUsage(std::string_view help, std::string_view version) {
  return Concat({"  ", kProgram, " ", help, " | ", version, "\n"});
}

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
inline constexpr const char* kNoProject = "no project given";
// `choices` as a list of words, for the message of a word that is not one of them.
inline std::string ChoicesOf(std::span<const std::string_view> choices) {
  return platform::Joined(choices, " or ", "\"");
}
inline std::string BadChoice(std::string_view option, std::span<const std::string_view> choices,
                             std::string_view value) {
  return Concat({option, " takes ", ChoicesOf(choices), ", not \"", value, "\""});
}
inline std::string NeedsOneWord(std::string_view command, std::span<const std::string_view> words) {
  return Concat({command, " takes one of ", ChoicesOf(words)});
}
inline std::string BadCount(std::string_view option, std::string_view value) {
  return Concat({option, " takes a number of books from 1 to 9999, not \"", value, "\""});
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
inline std::string FolderOfProjectsNeedsRecursive(std::string_view folder) {
  return Concat({"\"", folder, "\" is a folder: give --recursive to check the projects below it"});
}
inline std::string NoProjectsIn(std::string_view folder) {
  return Concat({"no project (*.wfpx) below \"", folder, "\""});
}

// A thing wrong with a project that check found.
inline std::string FindingLine(std::string_view project, std::string_view subject,
                               std::string_view problem) {
  return Concat({project, ": ", subject, ": ", problem});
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
// A failure and its cause on one line, as a batch tells it.
inline std::string WithReason(std::string_view message, std::string_view reason) {
  return Concat({message, ": ", reason});
}
inline std::string WithTemplate(std::string_view message, std::string_view template_cause) {
  return Concat({message, " (", template_cause, ")"});
}

// What info prints, a line each.
inline constexpr std::string_view kTitleLabel = "Title: ";
inline constexpr std::string_view kAuthorLabel = "Author: ";
inline constexpr std::string_view kProjectLabel = "Project: ";
inline constexpr std::string_view kProgramLabel = "Program: ";
inline constexpr std::string_view kSourceLabel = "Source: ";

inline std::string ExtractedTo(std::string_view folder) {
  return Concat({"Extracted to ", folder});
}

// A dry run: what the conversion would do with its places, a line each, then that it did not.
inline std::string WouldWriteProject(std::string_view project, bool exists) {
  return Concat(
      {exists ? "Would replace the project \"" : "Would create the project \"", project, "\""});
}
inline std::string Count(std::size_t count, std::string_view one, std::string_view many) {
  return Concat({std::to_string(count), " ", count == 1 ? one : many});
}
// The files of the source folder: "12 new files, 3 replaced, 5 left alone".
inline std::string FilesPlanned(const epub::SourceFolderPlan& plan) {
  return Concat({Count(plan.new_files, "new file", "new files"), ", ",
                 std::to_string(plan.replaced_files), " replaced, ",
                 std::to_string(plan.files_left_alone), " left alone"});
}
inline std::string WouldWriteSourceFolder(std::string_view folder, bool exists,
                                          std::string_view files) {
  return Concat(
      {exists ? "Would write into the source folder \"" : "Would create the source folder \"",
       folder, "\": ", files});
}
inline constexpr const char* kNothingWritten = "Dry run: nothing was written";

// A batch: a line for each book as it ends, then the summary.
inline std::string BookConverted(std::string_view book, std::string_view project,
                                 std::size_t files) {
  return Concat({"converted ", book, ": ", project, ", ", std::to_string(files),
                 files == 1 ? " file" : " files"});
}
inline std::string BookFailed(std::string_view book, std::string_view message) {
  return Concat({"failed ", book, ": ", message});
}
inline std::string BookWouldConvert(std::string_view book, std::string_view project,
                                    bool project_exists, std::string_view files) {
  return Concat({"would convert ", book, ": ", project,
                 project_exists ? " (replaced), " : " (new), ", files});
}
inline std::string BookWouldFail(std::string_view book, std::string_view message) {
  return Concat({"would fail ", book, ": ", message});
}
inline std::string BatchSummary(std::size_t converted, std::size_t failed,
                                std::size_t not_started) {
  return Concat(
      {std::to_string(converted), " converted, ", std::to_string(failed), " failed",
       not_started > 0 ? Concat({", ", std::to_string(not_started), " not started"}) : ""});
}
inline std::string DryRunSummary(std::size_t would_convert, std::size_t would_fail,
                                 std::size_t not_started) {
  return Concat({std::to_string(would_convert), " would be converted, ", std::to_string(would_fail),
                 " would fail",
                 not_started > 0 ? Concat({", ", std::to_string(not_started), " not started"}) : "",
                 "; nothing was written"});
}

}  // namespace lintwick::cli::messages
