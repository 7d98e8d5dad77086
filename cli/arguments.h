// The command line's words: a command, its books (one, but for convert) and the options that
// command takes.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace lintwick::cli {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Command {
  std::string name;
  std::vector<std::string> books;             // as given: files, and for convert also folders
  std::set<std::string> flags;                // given options without a value
  std::map<std::string, std::string> values;  // given options with their value

  // The book of a command that takes one.
  const std::string& book() const { return books.front(); }
  bool Has(const std::string& flag) const { return flags.contains(flag); }
  // The option's value when given, else `fallback`.
  std::string Value(const std::string& option, const std::string& fallback) const;
};

// Throws UsageError for an unknown command or option, a missing value or book, a second book
// where the command takes one, or an option's value that the command cannot take.
Command ParseCommand(const std::vector<std::string>& arguments);

}  // namespace lintwick::cli
