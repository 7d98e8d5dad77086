/*
 * Holds the tables that drive the command line, and the lookup of a command by its name. Commands
 * point at shared option definitions, so one option can serve several commands, and its scope
 * matters only where a command has `many_books`. Fields left out keep the defaults of the structs:
 * a flag, allowed in one-book and batch runs alike.
 */
#include "cli/commands.h"

#include "cli/messages.h"

namespace lintwick::cli {

namespace options {
// With convert, this alone makes a batch even of a single book; info and check have no
// `many_books`, so there it only changes the output.
const OptionDef kJson{"--json", Takes::kNothing, {}, {}, Scope::kBatch};
const OptionDef kSource{"--source", Takes::kFolder, "S", {}, Scope::kOneBook};
const OptionDef kProject{"--project", Takes::kFile, "P", {}, Scope::kOneBook};
const OptionDef kExe{"--exe", Takes::kFile, "E", {}, Scope::kOneBook};
const OptionDef kTemplate{"--template", Takes::kFile, "T"};
const OptionDef kTitle{"--title", Takes::kText, "T", {}, Scope::kOneBook};
const OptionDef kAuthor{"--author", Takes::kText, "A", {}, Scope::kOneBook};
// TocTitlesOf compares only with kTocByNavigation, so a further word added here would count as
// file names until it is handled there.
const OptionDef kTocTitles{"--toc-titles", Takes::kChoice, {}, {kTocByFileName, kTocByNavigation}};
const OptionDef kQuiet{"--quiet"};
const OptionDef kReport{"--report", Takes::kNothing, {},
                        {},         Scope::kOneBook, messages::kReportOfOneBook};
const OptionDef kRecursive{"--recursive", Takes::kNothing, {}, {}, Scope::kBatch};
const OptionDef kInto{"--into", Takes::kFolder, "DIR", {}, Scope::kBatch};
// When absent, BatchRequestOf takes two books for each core: 8 cores give 16, and an unknown core
// count, reported as 0, gives 2.
const OptionDef kJobs{"-j", Takes::kCount, "N", {}, Scope::kBatch};
const OptionDef kFailFast{"--fail-fast", Takes::kNothing, {}, {}, Scope::kBatch};
const OptionDef kDryRun{"--dry-run"};
// No command lists this option or the two below; RunCli matches them by name before ParseCommand
// runs.
const OptionDef kHelp{"--help"};
const OptionDef kShortHelp{"-h"};
const OptionDef kVersion{"--version"};
}  // namespace options

namespace commands {
const CommandDef kInfo{"info", {{&options::kJson}}, messages::kInfoHelp};
const CommandDef kExtract{"extract", {{&options::kSource, "DIR"}}, messages::kExtractHelp};
// One order for both forms: the one-book form shows the options not of Scope::kBatch, the batch
// form those not of Scope::kOneBook. A batch refuses the one-book options in this order.
const CommandDef kConvert{"convert",
                          {{&options::kRecursive},
                           {&options::kInto},
                           {&options::kJobs},
                           {&options::kFailFast},
                           {&options::kJson},
                           {&options::kProject},
                           {&options::kExe},
                           {&options::kSource},
                           {&options::kTemplate},
                           {&options::kTitle},
                           {&options::kAuthor},
                           {&options::kTocTitles},
                           {&options::kQuiet},
                           {&options::kReport},
                           {&options::kDryRun}},
                          messages::kConvertHelp,
                          true,
                          messages::kBatchHelp};
const CommandDef kRecover{
    "recover", {{&options::kProject}, {&options::kSource}}, messages::kRecoverHelp};
// `many_books` stays false although several projects are taken, so IsBatch turns it down at once
// and --recursive starts no batch here.
const CommandDef kCheck{"check",
                        {{&options::kRecursive}, {&options::kJson}},
                        messages::kCheckHelp,
                        false,
                        {},
                        messages::kProjects,
                        kProjectExtension};
const CommandDef kCompletion{.name = "completion",
                             .options = {},
                             .help = messages::kCompletionHelp,
                             .words = {kBash, kZsh, kFish, kPowerShell}};
}  // namespace commands

std::span<const CommandDef* const> AllCommands() {
  // Static, because the returned span only refers to the array and must stay valid after the call.
  static const CommandDef* const kAll[] = {&commands::kInfo,    &commands::kExtract,
                                           &commands::kConvert, &commands::kRecover,
                                           &commands::kCheck,   &commands::kCompletion};
  return kAll;
}

// The match is exact, letter case included: "Convert" gives nullptr.
const CommandDef* FindCommand(std::string_view name) {
  for (const CommandDef* command : AllCommands()) {
    if (command->name == name) return command;
  }
  return nullptr;
}

}  // namespace lintwick::cli
