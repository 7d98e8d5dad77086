// How the messages put their values into their texts: the parts one after the other, each a
// parameter of the message's own function, so the compiler checks every message's values.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace lintwick::platform {

inline std::string Concat(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (const std::string_view part : parts) text.append(part);
  return text;
}

}  // namespace lintwick::platform
