// The command line's words: a command, one book and the options that command takes.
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
  std::string book;
  std::set<std::string> flags;                // given options without a value
  std::map<std::string, std::string> values;  // given options with their value

  bool Has(const std::string& flag) const { return flags.contains(flag); }
  // The option's value when given, else `fallback`.
  std::string Value(const std::string& option, const std::string& fallback) const;
};

// Throws UsageError for an unknown command or option, a missing value or book, or a second book.
Command ParseCommand(const std::vector<std::string>& arguments);

}  // namespace lintwick::cli
