// std::filesystem::path from and to the UTF-8 text the core keeps. A path made from a narrow
// std::string reads it in the ANSI code page on Windows, which cannot spell every name; char8_t
// text is read as UTF-8 on every system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/paths.h"

namespace lintwick::platform {

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// `path` made full from the current folder, "." and ".." resolved as text, in this system's
// separators: the form in which a file dialog hands a name over. Unchanged when the current
// folder cannot be read.
inline std::string FullPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(PathFromUtf8(path), error);
  return error ? path : WithNativeSeparators(Utf8FromPath(full.lexically_normal()));
}

}  // namespace lintwick::platform
