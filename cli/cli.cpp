#include "cli/cli.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "cli/json.h"
#include "cli/terminal_progress.h"
#include "epub/extract_manifest.h"
#include "epub/open_epub.h"

namespace lintwick::cli {

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  lintwick-cli info BOOK.epub [--json]\n"
    "      Checks the book; prints its title, author and the proposed project, program and\n"
    "      source-folder paths.\n"
    "  lintwick-cli extract BOOK.epub [--source DIR]\n"
    "      Extracts every file of the book's manifest into DIR (default: the proposed source\n"
    "      folder).\n"
    "  lintwick-cli --help | --version\n";

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Command {
  std::string name;
  std::string book;
  bool json = false;
  std::optional<std::string> source;
};

Command ParseCommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) throw UsageError("no command given");
  Command command;
  command.name = arguments[0];
  if (command.name != "info" && command.name != "extract") {
    throw UsageError("unknown command \"" + command.name + "\"");
  }
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (command.name == "info" && argument == "--json") {
      command.json = true;
    } else if (command.name == "extract" && argument == "--source") {
      if (i + 1 == arguments.size()) throw UsageError("--source needs a folder");
      command.source = arguments[++i];
    } else if (argument.starts_with("--") && argument != "--") {
      throw UsageError("unknown option \"" + argument + "\" for " + command.name);
    } else if (command.book.empty()) {
      command.book = argument;
    } else {
      throw UsageError("more than one book given");
    }
  }
  if (command.book.empty()) throw UsageError("no book given");
  return command;
}

// The chosen book as a full path, as the window's file dialog gives it.
std::string FullPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

void PrintInfo(const epub::OpenEpubResult& result, bool json, std::ostream& out) {
  if (json) {
    out << "{";
    if (result.title) out << "\"title\": " << JsonString(*result.title) << ", ";
    if (result.author) out << "\"author\": " << JsonString(*result.author) << ", ";
    out << "\"project\": " << JsonString(result.project_path)
        << ", \"program\": " << JsonString(result.program_path)
        << ", \"source\": " << JsonString(result.source_folder) << "}\n";
    return;
  }
  if (result.title) out << "Title: " << *result.title << "\n";
  if (result.author) out << "Author: " << *result.author << "\n";
  out << "Project: " << result.project_path << "\n"
      << "Program: " << result.program_path << "\n"
      << "Source: " << result.source_folder << "\n";
}

int Run(const Command& command, std::ostream& out, std::ostream& err, bool show_progress) {
  epub::Book book;
  const epub::OpenEpubResult result = epub::OpenEpub(book, FullPath(command.book));
  if (command.name == "info") {
    PrintInfo(result, command.json, out);
    return kExitDone;
  }
  const std::string source = command.source ? *command.source : result.source_folder;
  if (show_progress) {
    TerminalProgress progress(err);
    epub::ExtractManifestFiles(book, source, progress);
  } else {
    epub::NoProgress progress;
    epub::ExtractManifestFiles(book, source, progress);
  }
  out << "Extracted to " << source << "\n";
  return kExitDone;
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
           bool show_progress) {
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    out << kUsage;
    return kExitDone;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    out << "lintwick-cli " << LINTWICK_VERSION << "\n";
    return kExitDone;
  }
  Command command;
  try {
    command = ParseCommand(arguments);
  } catch (const UsageError& error) {
    err << "lintwick-cli: " << error.what() << "\n" << kUsage;
    return kExitUsage;
  }
  try {
    return Run(command, out, err, show_progress);
  } catch (const std::exception& error) {
    err << error.what() << "\n";
    return kExitFailure;
  }
}

}  // namespace lintwick::cli
