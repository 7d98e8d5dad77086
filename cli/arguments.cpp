#include "cli/arguments.h"

namespace lintwick::cli {

namespace {

struct CommandOptions {
  const char* name;
  std::set<std::string> flags;
  std::set<std::string> valued;
};

const CommandOptions kCommands[] = {
    {"info", {"--json"}, {}},
    {"extract", {}, {"--source"}},
    {"recover", {}, {"--project", "--source"}},
    {"convert",
     {"--quiet"},
     {"--project", "--exe", "--source", "--template", "--title", "--author", "--toc-titles"}},
};

}  // namespace

std::string Command::Value(const std::string& option, const std::string& fallback) const {
  const auto it = values.find(option);
  return it == values.end() ? fallback : it->second;
}

Command ParseCommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) throw UsageError("no command given");
  Command command;
  command.name = arguments[0];
  const CommandOptions* options = nullptr;
  for (const CommandOptions& known : kCommands) {
    if (command.name == known.name) options = &known;
  }
  if (options == nullptr) throw UsageError("unknown command \"" + command.name + "\"");
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options->flags.contains(argument)) {
      command.flags.insert(argument);
    } else if (options->valued.contains(argument)) {
      if (i + 1 == arguments.size()) throw UsageError(argument + " needs a value");
      command.values[argument] = arguments[++i];
    } else if (argument.starts_with("--")) {
      throw UsageError("unknown option \"" + argument + "\" for " + command.name);
    } else if (command.book.empty()) {
      command.book = argument;
    } else {
      throw UsageError("more than one book given");
    }
  }
  if (command.book.empty()) throw UsageError("no book given");
  const std::string toc_titles = command.Value("--toc-titles", "files");
  if (toc_titles != "files" && toc_titles != "nav") {
    throw UsageError("--toc-titles takes \"files\" or \"nav\", not \"" + toc_titles + "\"");
  }
  return command;
}

}  // namespace lintwick::cli
