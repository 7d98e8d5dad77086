// std::filesystem::path from and to the UTF-8 text the core keeps. A path made from a narrow
// std::string reads it in the ANSI code page on Windows, which cannot spell every name; char8_t
// text is read as UTF-8 on every system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lintwick::platform {

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace lintwick::platform
