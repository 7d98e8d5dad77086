#include "cli/usage.h"

#include "cli/messages.h"
#include "platform/concat.h"
#include "platform/text_helpers.h"

namespace lintwick::cli {

namespace {

// A form's line is wrapped before it runs past this column.
constexpr std::size_t kWidth = 90;

// Words of which one is given show as "files|nav".
constexpr std::string_view kAlternative = "|";

// The option as the usage shows it: "[--json]", "[--source DIR]", "[--toc-titles files|nav]".
std::string Shown(const OptionUse& use) {
  const OptionDef& option = *use.option;
  std::string shown = platform::Concat({"[", option.name});
  if (option.takes == Takes::kChoice) {
    shown.append(" ").append(platform::Joined(option.choices, kAlternative));
  } else if (option.takes != Takes::kNothing) {
    shown.append(" ").append(use.placeholder.empty() ? option.placeholder : use.placeholder);
  }
  return shown.append("]");
}

// A form of the command, the options that `excluded` leaves out passed over; the lines after
// the first start below the books.
std::string Form(const CommandDef& command, std::string_view books, Scope excluded) {
  const std::string head = platform::Concat({"  ", messages::kProgram, " ", command.name, " "});
  std::string form = head + std::string(books);
  std::size_t line_start = 0;
  for (const OptionUse& use : command.options) {
    if (command.many_books && use.option->scope == excluded) continue;
    const std::string shown = Shown(use);
    if (form.size() - line_start + 1 + shown.size() > kWidth) {
      form += "\n";
      line_start = form.size();
      form += std::string(head.size() - 1, ' ');
    }
    form += " " + shown;
  }
  return form + "\n";
}

std::string Forms(const CommandDef& command) {
  if (!command.files.empty())
    return Form(command, command.files, Scope::kAny) + std::string(command.help);
  if (!command.words.empty())
    return Form(command, platform::Joined(command.words, kAlternative), Scope::kAny) +
           std::string(command.help);
  std::string forms = Form(command, messages::kOneBook, Scope::kBatch) + std::string(command.help);
  if (command.many_books) {
    forms += Form(command, messages::kManyBooks, Scope::kOneBook) + std::string(command.batch_help);
  }
  return forms;
}

}  // namespace

std::string Usage() {
  std::string usage = messages::kUsageHeading;
  for (const CommandDef* command : AllCommands()) usage += Forms(*command);
  return usage + messages::ProgramOptionsUsage(options::kHelp.name, options::kVersion.name);
}

std::string CommandUsage(const CommandDef& command) {
  return messages::kUsageHeading + Forms(command);
}

}  // namespace lintwick::cli
