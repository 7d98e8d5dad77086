#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace lintwick::platform {

// Puts each argument in place of the next "%s" of the pattern.
inline std::string FormatMessage(std::string_view pattern,
                                 std::initializer_list<std::string_view> arguments) {
  std::string result;
  auto next = arguments.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' &&
        next != arguments.end()) {
      result += *next++;
      ++i;
    } else {
      result += pattern[i];
    }
  }
  return result;
}

}  // namespace lintwick::platform
