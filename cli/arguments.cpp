#include "cli/arguments.h"

#include "cli/messages.h"

namespace lintwick::cli {

namespace {

struct CommandOptions {
  const char* name;
  std::set<std::string> flags;
  std::set<std::string> valued;
  bool several_books = false;
};

const CommandOptions kCommands[] = {
    {"info", {"--json"}, {}},
    {"extract", {}, {"--source"}},
    {"recover", {}, {"--project", "--source"}},
    {"convert",
     {"--quiet", "--report", "--recursive", "--fail-fast", "--json"},
     {"--project", "--exe", "--source", "--template", "--title", "--author", "--toc-titles",
      "--into", "-j"},
     true},
};

}  // namespace

std::string Command::Value(const std::string& option, const std::string& fallback) const {
  const auto it = values.find(option);
  return it == values.end() ? fallback : it->second;
}

Command ParseCommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) throw UsageError(messages::kNoCommand);
  Command command;
  command.name = arguments[0];
  const CommandOptions* options = nullptr;
  for (const CommandOptions& known : kCommands) {
    if (command.name == known.name) options = &known;
  }
  if (options == nullptr) throw UsageError(messages::UnknownCommand(command.name));
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options->flags.contains(argument)) {
      command.flags.insert(argument);
    } else if (options->valued.contains(argument)) {
      if (i + 1 == arguments.size()) throw UsageError(messages::NeedsValue(argument));
      command.values[argument] = arguments[++i];
    } else if (argument.starts_with("-")) {
      throw UsageError(messages::UnknownOption(argument, command.name));
    } else if (command.books.empty() || options->several_books) {
      command.books.push_back(argument);
    } else {
      throw UsageError(messages::kMoreThanOneBook);
    }
  }
  if (command.books.empty()) throw UsageError(messages::kNoBook);
  const std::string toc_titles = command.Value("--toc-titles", "files");
  if (toc_titles != "files" && toc_titles != "nav") {
    throw UsageError(messages::BadTocTitles(toc_titles));
  }
  if (command.values.contains("-j")) {
    const std::string& jobs = command.values.at("-j");
    if (jobs.empty() || jobs.size() > 4 ||
        jobs.find_first_not_of("0123456789") != std::string::npos || std::stoi(jobs) == 0) {
      throw UsageError(messages::BadJobs(jobs));
    }
  }
  return command;
}

}  // namespace lintwick::cli
