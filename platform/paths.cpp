/*
 * Works on paths purely as text, with the style choosing the separators and the disk never
 * consulted. The splitting functions share one search for the last folder break. IsBelow compares
 * what CollapsedPath makes of both its arguments, so "." and ".." segments and, in the Windows
 * style, mixed slashes are settled before the prefix test.
 */
#include "platform/paths.h"

#include <algorithm>
#include <vector>

namespace lintwick::platform {

char Separator(PathStyle style) {
  return style == PathStyle::kWindows ? '\\' : '/';
}

bool IsFolderBreak(char c, PathStyle style) {
  // The colon ends a folder part too: "C:book.epub" splits into "C:" and "book.epub".
  return c == Separator(style) || (style == PathStyle::kWindows && c == ':');
}

std::string WithTrailingSeparator(std::string_view text, PathStyle style) {
  std::string result(text);
  // Empty text becomes a lone separator.
  if (result.empty() || result.back() != Separator(style)) result += Separator(style);
  return result;
}

std::string WithoutTrailingSeparator(std::string_view text, PathStyle style) {
  if (!text.empty() && text.back() == Separator(style)) text.remove_suffix(1);
  return std::string(text);
}

std::string WithNativeSeparators(std::string_view path, PathStyle style) {
  std::string result(path);
  if (style == PathStyle::kWindows) std::replace(result.begin(), result.end(), '/', '\\');
  return result;
}

namespace {

// Gives the index just past the last break, so the folder part keeps its separator; 0 without a
// break makes the whole path the name.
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
  // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".profile" gives an empty name.
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace lintwick::platform

namespace lintwick::platform {

namespace {

bool IsSeparator(char c, PathStyle style) {
  return c == '/' || (style == PathStyle::kWindows && c == '\\');
}

// The part of the path that ".." never climbs above: a drive ("C:"), a UNC share
// ("\\server\share") or nothing; `rooted` tells whether a separator follows it.
std::size_t RootLength(std::string_view path, PathStyle style, bool& rooted) {
  std::size_t length = 0;
  if (style == PathStyle::kWindows) {
    if (path.size() >= 2 && path[1] == ':') {
      length = 2;
    } else if (path.size() >= 2 && IsSeparator(path[0], style) && IsSeparator(path[1], style)) {
      // \\server\share
      std::size_t i = 2;
      // Skips server, then share, stepping over only the separator between them: "\\srv\pub\x"
      // gives length 9, just before the separator that follows the share.
      for (int part = 0; part < 2; ++part) {
        while (i < path.size() && !IsSeparator(path[i], style)) ++i;
        if (part == 0 && i < path.size()) ++i;
      }
      length = i;
    }
  }
  rooted = length < path.size() && IsSeparator(path[length], style);
  // A bare share counts as rooted although nothing follows it, so "\\srv\pub" collapses to
  // "\\srv\pub\".
  if (length >= 2 && IsSeparator(path[0], style)) rooted = true;
  return length;
}

}  // namespace

std::string CollapsedPath(std::string_view path, PathStyle style) {
  bool rooted = false;
  const std::size_t root_length = RootLength(path, style, rooted);
  std::string root(path.substr(0, root_length));
  // Segments are rejoined with the style's separator, so only the root can still hold a "/" that
  // would spoil IsBelow's comparison.
  if (style == PathStyle::kWindows) {
    for (char& c : root) {
      if (c == '/') c = '\\';
    }
  }
  std::vector<std::string_view> segments;
  std::size_t i = root_length;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i], style)) ++i;
    std::size_t end = i;
    while (end < path.size() && !IsSeparator(path[end], style)) ++end;
    const std::string_view segment = path.substr(i, end - i);
    if (segment == "..") {
      // ".." removes the segment before it. With none left to remove it is dropped under a root,
      // "/../a" giving "/a", but kept in a relative path, where "a/../../b" gives "../b".
      if (!segments.empty() && segments.back() != "..") {
        segments.pop_back();
      } else if (!rooted) {
        segments.push_back(segment);
      }
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    i = end;
  }
  std::string result = root;
  if (rooted && (root.empty() || !IsSeparator(root.back(), style))) result += Separator(style);
  for (std::size_t k = 0; k < segments.size(); ++k) {
    if (k > 0) result += Separator(style);
    result += segments[k];
  }
  return result;
}

bool IsBelow(std::string_view path, std::string_view folder, PathStyle style) {
  const std::string normal_path = CollapsedPath(path, style);
  std::string normal_folder = CollapsedPath(folder, style);
  // The closing separator keeps "/out/bookshelf" from passing as below "/out/book". The folder
  // itself is not below itself either, being shorter than the prefix.
  if (normal_folder.empty() || normal_folder.back() != Separator(style)) {
    normal_folder += Separator(style);
  }
  return normal_path.size() > normal_folder.size() && normal_path.starts_with(normal_folder);
}

}  // namespace lintwick::platform
