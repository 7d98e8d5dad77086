// The command line's words: a command, its books (one, but for convert) and the options that
// command takes.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace lintwick::cli {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Command {
  const CommandDef* def = nullptr;
  std::vector<std::string> books;    // as given: files, for convert folders; a command's words
  std::set<const OptionDef*> flags;  // given options without a value
  std::map<const OptionDef*, std::string> values;  // given options with their value

  // The book of a command that takes one.
  const std::string& book() const { return books.front(); }
  // The word of a command that takes one.
  const std::string& word() const { return books.front(); }
  bool Is(const CommandDef& command) const { return def == &command; }
  bool Has(const OptionDef& flag) const { return flags.contains(&flag); }
  // Whether the option was given, flag or value.
  bool Given(const OptionDef& option) const;
  // The option's value (a path made full) when given.
  std::optional<std::string> Value(const OptionDef& option) const;
  // The option's value when given, else `fallback`.
  std::string Value(const OptionDef& option, const std::string& fallback) const;
  // The word of a choice option: the given one, else its default.
  std::string Choice(const OptionDef& option) const;
};

// Throws UsageError for an unknown command or option, a missing value or book, a second book
// where the command takes one, or an option's value that the command cannot take.
Command ParseCommand(const std::vector<std::string>& arguments);

}  // namespace lintwick::cli
