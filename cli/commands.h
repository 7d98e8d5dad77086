// The commands of lintwick-cli and their options, in one table: the parser, the usage, each
// command's help and the checks of a batch are all made from it.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace lintwick::cli {

// The files the commands take.
inline constexpr std::string_view kBookExtension = ".epub";
inline constexpr std::string_view kProjectExtension = ".wfpx";

// What an option takes after it.
enum class Takes {
  kNothing,  // a flag
  kText,
  kFile,    // a file's path, made full from the current folder where the command line is read
  kFolder,  // a folder's path, made full the same way
  kChoice,  // one of its words
  kCount,   // a number of books from 1 to 9999
};

// Where an option serves in a command that takes many books; in the others each of its options
// serves its one book.
enum class Scope {
  kAny,
  kOneBook,  // refused in a batch
  kBatch,    // given, it makes a batch
};

struct OptionDef {
  std::string_view name;  // as written: "--json", "-j"
  Takes takes = Takes::kNothing;
  std::string_view placeholder = {};           // the value's name in the usage
  std::vector<std::string_view> choices = {};  // of a kChoice option; the first is its default
  Scope scope = Scope::kAny;
  std::string_view refused_in_batch = {};  // why a kOneBook option is; "" for the usual reason
};

// An option as a command lists it.
struct OptionUse {
  const OptionDef* option;
  std::string_view placeholder = {};  // the command's own name for the value, "" for the option's
};

struct CommandDef {
  std::string_view name;
  std::vector<OptionUse> options;  // in the order the usage lists them
  std::string_view help;           // what the command does, as its usage tells it
  // A command that takes many books, or folders of them, converts them as a batch; the usage
  // shows its one-book and its batch forms apart, each with its own options and help.
  bool many_books = false;
  std::string_view batch_help = {};
  // A command on other files than books: their name in the usage ("PROJECT.wfpx|FOLDER...").
  // It takes several, and folders of them with --recursive, in its one form.
  std::string_view files = {};
  // The extension of the files it takes, its books or its `files`: the shells' completion
  // offers these.
  std::string_view extension = kBookExtension;
  // A command whose one operand is one of these words rather than a file; its usage shows them
  // as "bash|zsh".
  std::vector<std::string_view> words = {};
};

// Whether the option takes a path.
constexpr bool TakesPath(const OptionDef& option) {
  return option.takes == Takes::kFile || option.takes == Takes::kFolder;
}

// The shells whose completion script `completion` prints.
inline constexpr std::string_view kBash = "bash";
inline constexpr std::string_view kZsh = "zsh";
inline constexpr std::string_view kFish = "fish";
inline constexpr std::string_view kPowerShell = "powershell";

// The words of --toc-titles: a page titled with its file name, or with the book's own label.
inline constexpr std::string_view kTocByFileName = "files";
inline constexpr std::string_view kTocByNavigation = "nav";

namespace options {
extern const OptionDef kJson;
extern const OptionDef kSource;
extern const OptionDef kProject;
extern const OptionDef kExe;
extern const OptionDef kTemplate;
extern const OptionDef kTitle;
extern const OptionDef kAuthor;
extern const OptionDef kTocTitles;
extern const OptionDef kQuiet;
extern const OptionDef kReport;
extern const OptionDef kRecursive;
extern const OptionDef kInto;
extern const OptionDef kJobs;
extern const OptionDef kFailFast;
extern const OptionDef kDryRun;
// The program's own, given alone (a command's --help also after it).
extern const OptionDef kHelp;
extern const OptionDef kShortHelp;
extern const OptionDef kVersion;
}  // namespace options

namespace commands {
extern const CommandDef kInfo;
extern const CommandDef kExtract;
extern const CommandDef kConvert;
extern const CommandDef kRecover;
extern const CommandDef kCheck;
extern const CommandDef kCompletion;
}  // namespace commands

// Every command, in the order the usage lists them.
std::span<const CommandDef* const> AllCommands();

// The command named `name`, or nullptr.
const CommandDef* FindCommand(std::string_view name);

}  // namespace lintwick::cli
