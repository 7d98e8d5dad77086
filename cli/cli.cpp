#include "cli/cli.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "cli/arguments.h"
#include "cli/batch.h"
#include "cli/book_list.h"
#include "cli/check.h"
#include "cli/commands.h"
#include "cli/completion/completion.h"
#include "cli/conversion.h"
#include "cli/failure.h"
#include "cli/json.h"
#include "cli/messages.h"
#include "cli/plan_output.h"
#include "cli/report_output.h"
#include "cli/terminal_progress.h"
#include "cli/usage.h"
#include "commit/place_hold.h"
#include "epub/conversion_report.h"
#include "epub/extraction/extract_manifest.h"
#include "epub/open_epub.h"
#include "epub/proposed_paths.h"
#include "lintwick_version.h"
#include "platform/file_system_path.h"
#include "platform/platform.h"
#include "project/messages.h"

namespace lintwick::cli {

namespace {

// The usage of the command that `arguments` ask help for ("convert --help", also with a book
// and other options), or "" when they ask for none.
std::string CommandHelp(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) return "";
  const CommandDef* command = FindCommand(arguments[0]);
  if (command == nullptr) return "";
  const bool asks =
      std::find(arguments.begin() + 1, arguments.end(), options::kHelp.name) != arguments.end();
  return asks ? CommandUsage(*command) : "";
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
  if (result.title) out << messages::kTitleLabel << *result.title << "\n";
  if (result.author) out << messages::kAuthorLabel << *result.author << "\n";
  out << messages::kProjectLabel << result.project_path << "\n"
      << messages::kProgramLabel << result.program_path << "\n"
      << messages::kSourceLabel << result.source_folder << "\n";
}

project::TocTitles TocTitlesOf(const Command& command) {
  return command.Choice(options::kTocTitles) == kTocByNavigation ? project::TocTitles::kNavigation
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
    err << messages::AboutBook(book, text) << "\n";
  };
}

// Tells the failure of the command's book and gives the status that the command ends with.
int Fail(const Failure& failure, const Command& command, std::ostream& err) {
  err << FailureLines(command.book(), failure);
  return failure.signal != 0 ? platform::InterruptedExitStatus(failure.signal) : kExitFailure;
}

int Convert(const Command& command, std::ostream& out, std::ostream& err, bool show_progress) {
  BookChoices choices;
  choices.book = platform::FullPath(command.book());
  choices.title = command.Value(options::kTitle);
  choices.author = command.Value(options::kAuthor);
  choices.program_path = command.Value(options::kExe);
  choices.project_path = command.Value(options::kProject);
  choices.source_folder = command.Value(options::kSource);
  choices.template_path = command.Value(options::kTemplate, "");
  choices.toc_titles = TocTitlesOf(command);
  const bool quiet = command.Has(options::kQuiet);
  const std::unique_ptr<epub::ProgressIndicator> progress =
      MakeProgress(err, show_progress && !quiet);
  const RunKind kind = command.Has(options::kDryRun) ? RunKind::kDryRun : RunKind::kConvert;
  const ConversionResult result = ConvertChosenBook(choices, *progress, NoticeOn(err, command),
                                                    /*writing_threads=*/0, kind);
  if (result.failure) return Fail(*result.failure, command, err);
  if (result.plan && !quiet) PrintPlan(*result.plan, out);
  if (!result.plan && !quiet) out << project::messages::kConversionComplete << "\n";
  if (command.Has(options::kReport)) PrintReport(result.report, out);
  return kExitDone;
}

// What the places of a conversion of the book hold after an interrupted run, put in order.
int Recover(const Command& command, std::ostream& out) {
  const std::string book = platform::FullPath(command.book());
  const epub::ProposedPaths proposed = epub::ProposePaths(book);
  const commit::PlaceHold hold(book, command.Value(options::kSource, proposed.source_folder),
                               command.Value(options::kProject, proposed.project_path));
  out << (hold.notice().empty() ? messages::kNothingToRecover : hold.notice()) << "\n";
  return kExitDone;
}

// Whether a convert command converts a batch: several books, a folder, or options that only a
// batch takes.
bool IsBatch(const Command& command) {
  if (!command.def->many_books) return false;
  if (command.books.size() > 1) return true;
  for (const OptionUse& use : command.def->options) {
    if (use.option->scope == Scope::kBatch && command.Given(*use.option)) return true;
  }
  return IsFolder(command.book());
}

// Throws UsageError for options that a batch cannot take.
BatchRequest BatchRequestOf(const Command& command) {
  for (const OptionUse& use : command.def->options) {
    const OptionDef& option = *use.option;
    if (option.scope != Scope::kOneBook || !command.Given(option)) continue;
    throw UsageError(option.refused_in_batch.empty() ? messages::OneBookOnly(option.name)
                                                     : std::string(option.refused_in_batch));
  }
  BatchRequest request;
  request.books = ListFiles(command.books, command.Has(options::kRecursive), kBooks);
  request.into = command.Value(options::kInto, "");
  // Two books for each core by default: a conversion spends much of its time waiting for the
  // disk to make its files durable, and the cores convert other books meanwhile.
  const std::optional<std::string> jobs = command.Value(options::kJobs);
  request.jobs = jobs ? static_cast<unsigned>(std::stoi(*jobs))
                      : 2 * std::max(1u, std::thread::hardware_concurrency());
  request.fail_fast = command.Has(options::kFailFast);
  request.json = command.Has(options::kJson);
  request.quiet = command.Has(options::kQuiet);
  request.dry_run = command.Has(options::kDryRun);
  request.template_path = command.Value(options::kTemplate, "");
  request.toc_titles = TocTitlesOf(command);
  return request;
}

// A command on one book; what it throws is its failure.
int Run(const Command& command, std::ostream& out, std::ostream& err, bool show_progress) {
  if (command.Is(commands::kRecover)) return Recover(command, out);
  if (command.Is(commands::kConvert)) return Convert(command, out, err, show_progress);
  epub::Book book;
  const epub::OpenEpubResult result = epub::OpenEpub(book, platform::FullPath(command.book()));
  if (command.Is(commands::kInfo)) {
    PrintInfo(book, result, command.Has(options::kJson), out);
    return kExitDone;
  }
  const std::string source = command.Value(options::kSource, result.source_folder);
  epub::ExtractManifestFiles(book, source, *MakeProgress(err, show_progress),
                             NoticeOn(err, command));
  out << messages::ExtractedTo(source) << "\n";
  return kExitDone;
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
           bool show_progress) {
  if (arguments.size() == 1 &&
      (arguments[0] == options::kHelp.name || arguments[0] == options::kShortHelp.name)) {
    out << Usage();
    return kExitDone;
  }
  if (const std::string help = CommandHelp(arguments); !help.empty()) {
    out << help;
    return kExitDone;
  }
  if (arguments.size() == 1 && arguments[0] == options::kVersion.name) {
    out << messages::Version(kVersion) << "\n";
    return kExitDone;
  }
  Command command;
  std::optional<BatchRequest> batch;
  std::optional<std::vector<std::string>> projects;
  try {
    command = ParseCommand(arguments);
    if (command.Is(commands::kCheck)) {
      projects = ListFiles(command.books, command.Has(options::kRecursive), kProjects);
    } else if (IsBatch(command)) {
      batch = BatchRequestOf(command);
    }
  } catch (const UsageError& error) {
    err << messages::FromProgram(error.what()) << "\n" << Usage();
    return kExitUsage;
  }
  if (command.Is(commands::kCompletion)) {
    out << CompletionScript(command.word());
    return kExitDone;
  }
  if (projects) return CheckProjects(*projects, command.Has(options::kJson), out);
  if (batch) return RunBatch(*batch, out, err, show_progress);
  try {
    return Run(command, out, err, show_progress);
  } catch (...) {
    return Fail(CurrentFailure(), command, err);
  }
}

}  // namespace lintwick::cli
