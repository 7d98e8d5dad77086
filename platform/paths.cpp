#include "platform/paths.h"

namespace lintwick {

char Separator(PathStyle style) { return style == PathStyle::kWindows ? '\\' : '/'; }

bool IsFolderBreak(char c, PathStyle style) {
  return c == Separator(style) || (style == PathStyle::kWindows && c == ':');
}

std::string WithTrailingSeparator(std::string_view text, PathStyle style) {
  std::string result(text);
  if (result.empty() || result.back() != Separator(style)) result += Separator(style);
  return result;
}

std::string WithoutTrailingSeparator(std::string_view text, PathStyle style) {
  if (!text.empty() && text.back() == Separator(style)) text.remove_suffix(1);
  return std::string(text);
}

namespace {

std::size_t AfterLastFolderBreak(std::string_view path, PathStyle style) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsFolderBreak(path[i - 1], style)) return i;
  }
  return 0;
}

}  // namespace

std::string FolderPart(std::string_view path, PathStyle style) {
  return std::string(path.substr(0, AfterLastFolderBreak(path, style)));
}

std::string FileNameWithoutExtension(std::string_view path, PathStyle style) {
  std::string_view name = path.substr(AfterLastFolderBreak(path, style));
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace lintwick
