#include "cli/cli.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "cli/arguments.h"
#include "cli/batch.h"
#include "cli/book_list.h"
#include "cli/json.h"
#include "cli/messages.h"
#include "cli/report_output.h"
#include "cli/system_services.h"
#include "cli/terminal_progress.h"
#include "commit/place_hold.h"
#include "epub/conversion_report.h"
#include "epub/extraction/extract_manifest.h"
#include "epub/open_epub.h"
#include "epub/proposed_paths.h"
#include "lintwick_version.h"
#include "platform/detailed_error.h"
#include "platform/file_system_path.h"
#include "platform/paths.h"
#include "project/build_project.h"
#include "project/convert_book.h"
#include "project/messages.h"

namespace lintwick::cli {

namespace {

// Each command's usage, as --help prints it.
constexpr const char* kInfoUsage =
    "  lintwick-cli info BOOK.epub [--json]\n"
    "      Checks the book; prints its title, author and the proposed project, program and\n"
    "      source-folder paths (with --json also as the project records them: the paths by\n"
    "      which Weftpress, under Wine off Windows, reaches them; the manifest items\n"
    "      that are obfuscated fonts, and those that are encrypted; and the report of what\n"
    "      a conversion would pass over or mend).\n";
constexpr const char* kExtractUsage =
    "  lintwick-cli extract BOOK.epub [--source DIR]\n"
    "      Extracts every file of the book's manifest into DIR (default: the proposed source\n"
    "      folder).\n";
constexpr const char* kRecoverUsage =
    "  lintwick-cli recover BOOK.epub [--project P] [--source S]\n"
    "      Puts in order what an interrupted conversion or extraction left at the book's\n"
    "      project and source folder (by default the proposed ones) without converting:\n"
    "      finishes or takes back its commit and removes its temporary files.\n";
constexpr const char* kConvertUsage =
    "  lintwick-cli convert BOOK.epub [--project P] [--exe E] [--source S] [--template T]\n"
    "                       [--title T] [--author A] [--toc-titles files|nav] [--quiet]\n"
    "                       [--report]\n"
    "      Extracts the book and writes its Weftpress project; every path defaults to the\n"
    "      proposed one, title and author to the book's. The table of contents titles each\n"
    "      page with its file name, or with --toc-titles nav with the book's own label for\n"
    "      it (its navigation document, else its NCX) where it has one. --report tells what\n"
    "      the conversion passed over or mended: remote items, fonts it\n"
    "      de-obfuscated, hrefs it read as URLs.\n"
    "  lintwick-cli convert BOOK.epub|FOLDER... [--recursive] [--into DIR] [-j N] [--fail-fast]\n"
    "                       [--json] [--template T] [--toc-titles files|nav] [--quiet]\n"
    "      Converts many books, N at once (default: two for each core), each all or nothing\n"
    "      on its own, each into its proposed paths or with --into into DIR; --recursive\n"
    "      takes every *.epub below a folder. A line for each book as it ends, then a\n"
    "      summary; --json gives an object a line for each book, with its report. Exit status\n"
    "      1 when any book failed; --fail-fast starts no book after a failure.\n";

std::string Usage() {
  return std::string("Usage:\n") + kInfoUsage + kExtractUsage + kConvertUsage + kRecoverUsage +
         "  lintwick-cli --help | --version\n";
}

// The usage of the command that `arguments` ask help for ("convert --help", also with a book
// and other options), or "" when they ask for none.
std::string CommandHelp(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) return "";
  bool asks = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) asks |= arguments[i] == "--help";
  if (!asks) return "";
  const std::pair<const char*, const char*> commands[] = {{"info", kInfoUsage},
                                                          {"extract", kExtractUsage},
                                                          {"convert", kConvertUsage},
                                                          {"recover", kRecoverUsage}};
  for (const auto& [name, usage] : commands) {
    if (arguments[0] == name) return std::string("Usage:\n") + usage;
  }
  return "";
}

// A path option's value, or `fallback`, made full as the book's path is: every layer below
// takes full paths, and the project records them.
std::string PathValue(const Command& command, const std::string& option,
                      const std::string& fallback) {
  const std::string value = command.Value(option, fallback);
  return value.empty() ? value : platform::FullPath(value);
}

// The path as the project records it, the one by which Weftpress reaches it; null when it
// cannot.
std::string WeftpressPathJson(const std::string& path) {
  const std::optional<std::string> weftpress_path = platform::WeftpressPath(path);
  return weftpress_path ? JsonString(*weftpress_path) : "null";
}

// The hrefs of the manifest items whose listing in encryption.xml `wanted` accepts, as a JSON
// array.
template <typename Wanted>
std::string ItemsJson(const epub::Book& book, Wanted wanted) {
  std::string array = "[";
  for (const epub::ManifestItem& item : book.manifest.items) {
    if (item.kind != epub::ManifestItem::Kind::kEntry) continue;
    if (!wanted(book.encryption.Of(item.entry_name))) continue;
    if (array.size() > 1) array += ", ";
    array += JsonString(item.href);
  }
  return array + "]";
}

bool IsObfuscatedFont(epub::Protection protection) {
  return protection == epub::Protection::kIdpfObfuscation ||
         protection == epub::Protection::kAdobeObfuscation;
}

bool IsEncrypted(epub::Protection protection) {
  return protection == epub::Protection::kEncrypted;
}

void PrintInfo(const epub::Book& book, const epub::OpenEpubResult& result, bool json,
               std::ostream& out) {
  if (json) {
    out << "{";
    if (result.title) out << "\"title\": " << JsonString(*result.title) << ", ";
    if (result.author) out << "\"author\": " << JsonString(*result.author) << ", ";
    out << "\"project\": " << JsonString(result.project_path)
        << ", \"program\": " << JsonString(result.program_path) << ", \"source\": "
        << JsonString(result.source_folder)
        // The "host_" keys hold the Weftpress paths: scripts read them by these names.
        << ", \"host_project\": " << WeftpressPathJson(result.project_path)
        << ", \"host_program\": " << WeftpressPathJson(result.program_path)
        << ", \"host_source\": " << WeftpressPathJson(result.source_folder)
        << ", \"obfuscated_fonts\": " << ItemsJson(book, IsObfuscatedFont)
        << ", \"encrypted\": " << ItemsJson(book, IsEncrypted)
        << ", \"report\": " << ReportJson(epub::ReportOf(book)) << "}\n";
    return;
  }
  if (result.title) out << "Title: " << *result.title << "\n";
  if (result.author) out << "Author: " << *result.author << "\n";
  out << "Project: " << result.project_path << "\n"
      << "Program: " << result.program_path << "\n"
      << "Source: " << result.source_folder << "\n";
}

project::TocTitles TocTitlesOf(const Command& command) {
  return command.Value("--toc-titles", "files") == "nav" ? project::TocTitles::kNavigation
                                                         : project::TocTitles::kFileNames;
}

// The progress bar on the error stream when it is a terminal, else nothing.
std::unique_ptr<epub::ProgressIndicator> MakeProgress(std::ostream& err, bool show_progress) {
  if (show_progress) return std::make_unique<TerminalProgress>(err);
  return std::make_unique<epub::NoProgress>();
}

// What a run did with an interrupted one's files, told on the error stream like a failure.
epub::Notice NoticeOn(std::ostream& err, const Command& command) {
  return [&err, book = command.book()](const std::string& text) {
    err << "lintwick-cli: " << book << ": " << text << "\n";
  };
}

int Convert(const Command& command, const epub::Book& book, const epub::OpenEpubResult& proposed,
            std::ostream& out, std::ostream& err, bool show_progress) {
  project::ProjectInputs inputs;
  inputs.title = command.Value("--title", proposed.title.value_or(""));
  inputs.author = command.Value("--author", proposed.author.value_or(""));
  inputs.program_path = PathValue(command, "--exe", proposed.program_path);
  inputs.project_path = PathValue(command, "--project", proposed.project_path);
  inputs.source_folder = PathValue(command, "--source", proposed.source_folder);
  inputs.template_path = PathValue(command, "--template", "");
  inputs.toc_titles = TocTitlesOf(command);

  project::BuilderServices services = SystemBuilderServices();
  const bool quiet = command.Has("--quiet");
  const std::unique_ptr<epub::ProgressIndicator> progress =
      MakeProgress(err, show_progress && !quiet);
  try {
    project::ConvertBook(book, inputs, services, {*progress, {}, NoticeOn(err, command)});
  } catch (const project::TemplateFailure& failure) {
    // Each names the book, then the template.
    err << "lintwick-cli: " << command.book() << ": " << messages::TemplateFailureText(failure)
        << "\n"
        << messages::TemplateCause(inputs.template_path) << "\n";
    return kExitFailure;
  }
  if (!quiet) out << project::messages::kConversionComplete << "\n";
  if (command.Has("--report")) PrintReport(epub::ReportOf(book), out);
  return kExitDone;
}

// What the places of a conversion of the book hold after an interrupted run, put in order.
int Recover(const Command& command, std::ostream& out) {
  const std::string book = platform::FullPath(command.book());
  const epub::ProposedPaths proposed = epub::ProposePaths(book);
  const commit::PlaceHold hold(book, PathValue(command, "--source", proposed.source_folder),
                               PathValue(command, "--project", proposed.project_path));
  out << (hold.notice().empty() ? messages::kNothingToRecover : hold.notice()) << "\n";
  return kExitDone;
}

// Whether a convert command converts a batch: several books, a folder, or options that only a
// batch takes.
bool IsBatch(const Command& command) {
  if (command.name != "convert") return false;
  if (command.books.size() > 1 || command.values.contains("--into") ||
      command.values.contains("-j")) {
    return true;
  }
  if (command.Has("--json") || command.Has("--fail-fast") || command.Has("--recursive")) {
    return true;
  }
  return IsFolder(command.book());
}

// Throws UsageError for options that a batch cannot take.
BatchRequest BatchRequestOf(const Command& command) {
  for (const char* option : {"--project", "--exe", "--source", "--title", "--author"}) {
    if (command.values.contains(option)) throw UsageError(messages::OneBookOnly(option));
  }
  if (command.Has("--report")) throw UsageError(messages::kReportOfOneBook);
  BatchRequest request;
  request.books = ListBooks(command.books, command.Has("--recursive"));
  request.into = PathValue(command, "--into", "");
  // Two books for each core by default: a conversion spends much of its time waiting for the
  // disk to make its files durable, and the cores convert other books meanwhile.
  request.jobs = command.values.contains("-j")
                     ? static_cast<unsigned>(std::stoi(command.values.at("-j")))
                     : 2 * std::max(1u, std::thread::hardware_concurrency());
  request.fail_fast = command.Has("--fail-fast");
  request.json = command.Has("--json");
  request.quiet = command.Has("--quiet");
  request.template_path = PathValue(command, "--template", "");
  request.toc_titles = TocTitlesOf(command);
  return request;
}

int Run(const Command& command, std::ostream& out, std::ostream& err, bool show_progress) {
  if (command.name == "recover") return Recover(command, out);
  epub::Book book;
  const epub::OpenEpubResult result = epub::OpenEpub(book, platform::FullPath(command.book()));
  if (command.name == "info") {
    PrintInfo(book, result, command.Has("--json"), out);
    return kExitDone;
  }
  if (command.name == "convert") return Convert(command, book, result, out, err, show_progress);
  const std::string source = PathValue(command, "--source", result.source_folder);
  epub::ExtractManifestFiles(book, source, *MakeProgress(err, show_progress),
                             NoticeOn(err, command));
  out << "Extracted to " << source << "\n";
  return kExitDone;
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
           bool show_progress) {
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    out << Usage();
    return kExitDone;
  }
  if (const std::string help = CommandHelp(arguments); !help.empty()) {
    out << help;
    return kExitDone;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    out << "lintwick-cli " << kVersion << "\n";
    return kExitDone;
  }
  Command command;
  std::optional<BatchRequest> batch;
  try {
    command = ParseCommand(arguments);
    if (IsBatch(command)) batch = BatchRequestOf(command);
  } catch (const UsageError& error) {
    err << "lintwick-cli: " << error.what() << "\n" << Usage();
    return kExitUsage;
  }
  if (batch) return RunBatch(*batch, out, err, show_progress);
  // Every failure names the book it concerns, then gives its cause where it is known.
  const std::string subject = "lintwick-cli: " + command.book() + ": ";
  try {
    return Run(command, out, err, show_progress);
  } catch (const platform::Interrupted& interrupted) {
    err << subject << messages::kInterrupted << "\n";
    return platform::InterruptedExitStatus(interrupted.signal());
  } catch (const platform::DetailedError& error) {
    err << subject << error.what() << "\n" << error.cause() << "\n";
    return kExitFailure;
  } catch (const std::exception& error) {
    err << subject << error.what() << "\n";
    return kExitFailure;
  }
}

}  // namespace lintwick::cli
