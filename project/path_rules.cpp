/*
 * Turns path text into its parts, its canonical form and the relative forms a project records,
 * without touching the file system. DrivePart and SplitPath are the base of the rest:
 * RelativeFolderPath first brings both its paths into the form of NormalisePath, then compares
 * drives and components. RelativeHomepagePath goes another way and cuts text out of the path, in
 * UTF-16 so that a position found in case-mapped text also holds in the original. No state is kept
 * between calls, and the style argument picks the Windows or POSIX branch throughout.
 */
#include "project/path_rules.h"

#include "platform/platform.h"
#include "platform/unicode.h"

namespace lintwick::project {

using platform::PathStyle;
using platform::Separator;
using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;

namespace {

bool Equal(std::string_view a, std::string_view b, PathStyle style) {
  if (style == PathStyle::kPosix) return a == b;
  return platform::LowerCase(a) == platform::LowerCase(b);
}

// The 1-based position of the first `c` in `text`, 0 when it holds none.
std::size_t FirstPosition(std::string_view text, char c) {
  const std::size_t found = text.find(c);
  return found == std::string_view::npos ? 0 : found + 1;
}

// The byte length of a first character that is a single UTF-16 unit; 0 for one beyond U+FFFF,
// whose second unit is a surrogate and never ":".
std::size_t SingleUnitLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 0;
}

// Expects a path that starts with two separators, so the search for the end of the server name
// begins at offset 2. For "\\srv\share\x" the result is "\\srv\share"; without a separator after
// the share, share_end is npos and substr takes the whole text.
std::string UncDrivePart(std::string_view path) {
  const std::size_t server_end = path.find('\\', 2);
  if (server_end == std::string_view::npos) return std::string(path);
  const std::size_t share_end = path.find('\\', server_end + 1);
  return std::string(path.substr(0, share_end));
}

std::string Joined(const std::vector<std::string>& parts, char separator) {
  std::string result;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += separator;
    result += parts[i];
  }
  return result;
}

// Whether `to` lies where no relative path from `from` leads.
bool OutOfReach(std::string_view from, std::string_view to, PathStyle style) {
  // A `to` without a drive is within reach on Windows, even when rooted, because
  // RelativeFolderPath can complete it from `from`.
  if (style == PathStyle::kPosix) return IsRooted(to, style) && !IsRooted(from, style);
  const std::string from_drive = DrivePart(from, style);
  const std::string to_drive = DrivePart(to, style);
  return !to_drive.empty() && (from_drive.empty() || !Equal(from_drive, to_drive, style));
}

// Letter case mappings keep every character's UTF-16 length, so positions in the mapped text
// are positions in the original.
std::u16string UpperCase16(std::u16string_view text) {
  return Utf8ToUtf16(platform::UpperCase(Utf16ToUtf8(text)));
}
std::u16string LowerCase16(std::u16string_view text) {
  return Utf8ToUtf16(platform::LowerCase(Utf16ToUtf8(text)));
}

// Removes from `text` as many units as `what` has where `what` first occurs in `text`, both
// mapped by `map`; an empty `what` occurs nowhere.
template <typename Map>
void RemoveFirstMapped(std::u16string& text, std::u16string_view what, Map map) {
  if (what.empty()) return;
  const std::size_t found = map(text).find(map(what));
  if (found != std::u16string::npos) text.erase(found, what.size());
}

}  // namespace

std::string DrivePart(std::string_view path, PathStyle style) {
  if (style == PathStyle::kPosix || path.empty()) return "";
  // The first character may take several UTF-8 bytes, so the colon is looked for after its whole
  // length, not at byte 1.
  const std::size_t first = SingleUnitLength(static_cast<unsigned char>(path[0]));
  if (first != 0 && first < path.size() && path[first] == ':') {
    return std::string(path.substr(0, first + 1));
  }
  if (path.starts_with("\\\\")) return UncDrivePart(path);
  return "";
}

bool IsRooted(std::string_view path, PathStyle style) {
  const std::size_t drive = DrivePart(path, style).size();
  // "C:\a" is rooted and "C:a" is not. The size test comes first because the drive part can be the
  // whole path, as in "C:" or "\\srv\share".
  return path.size() > drive && path[drive] == Separator(style);
}

std::vector<std::string> SplitPath(std::string_view path, PathStyle style) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = path.find(Separator(style), start)) != std::string_view::npos;
       start = end + 1) {
    parts.emplace_back(path.substr(start, end - start));
  }
  if (start < path.size()) parts.emplace_back(path.substr(start));
  return parts;
}

std::string NormalisePath(std::string_view path, PathStyle style) {
  const std::size_t colon = style == PathStyle::kWindows ? FirstPosition(path, ':') : 0;
  const std::size_t separator = FirstPosition(path, Separator(style));
  // The positions are 1-based with 0 for none, so one test serves paths with and without a drive:
  // "C:\a" has 2 and 3, "\a" has 0 and 1, while "C:a\b" has 2 and 4 and is not absolute.
  const bool absolute = separator == colon + 1;
  const bool unc = style == PathStyle::kWindows && path.starts_with("\\\\");
  // The prefix is kept out of the component loop, so ".." cannot remove it: "C:\" for "C:\a", "C:"
  // for "C:a", both leading separators for a UNC path.
  const std::size_t prefix = absolute ? (unc ? 2 : separator) : colon;

  std::vector<std::string> parts = SplitPath(path.substr(prefix), style);
  std::size_t i = 0;
  while (i < parts.size()) {
    const auto at = parts.begin() + static_cast<std::ptrdiff_t>(i);
    if (parts[i] == ".") {
      parts.erase(at);
    } else if (parts[i] == ".." && absolute && i == 0) {
      // Nothing lies above the root, so a leading ".." of an absolute path is dropped. This branch
      // must stay before the next one, which erases the component at i - 1 and needs i > 0.
      parts.erase(at);
    } else if (parts[i] == ".." && (absolute || (i > 0 && parts[i - 1] != ".."))) {
      // Takes out the ".." and the component before it, then steps back to what followed them: a,
      // b, .., c becomes a, c with i at c. In a relative path a ".." after a kept ".." stays, so
      // "..\..\a" is unchanged.
      parts.erase(at - 1, at + 1);
      --i;
    } else {
      ++i;
    }
  }
  const std::string joined = Joined(parts, Separator(style));
  // "a\.." resolves to ".", while "C:\a\.." keeps its prefix and gives "C:\".
  if (prefix == 0 && joined.empty()) return ".";
  return std::string(path.substr(0, prefix)) + joined;
}

std::string RelativeFolderPath(std::string_view from_path, std::string_view to_path,
                               PathStyle style) {
  const std::string from = NormalisePath(from_path, style);
  const std::string to = NormalisePath(to_path, style);
  const char separator = Separator(style);
  if (Equal(from, to, style)) return ".";
  if (OutOfReach(from, to, style)) return to;
  const std::string from_drive = DrivePart(from, style);
  if (!from_drive.empty() && to.starts_with(separator) && !to.starts_with("\\\\")) {
    // A rooted `to` without a drive is taken to be on the drive of `from`: "C:\a" and "\b" give
    // "C:\b", an absolute result.
    return from_drive + to;
  }
  if (IsRooted(from, style) && !IsRooted(to, style)) {
    return platform::WithTrailingSeparator(from, style) + to;
  }

  const std::vector<std::string> from_parts = SplitPath(from, style);
  const std::vector<std::string> to_parts = SplitPath(to, style);
  // The drive counts as a component here. From "C:\proj\out" to "C:\proj\src\x" two components are
  // shared, so one ".." is written for "out" and the result is "..\src\x".
  std::size_t common = 0;
  while (common < from_parts.size() && common < to_parts.size() &&
         Equal(from_parts[common], to_parts[common], style)) {
    ++common;
  }
  std::string result;
  for (std::size_t i = common; i < from_parts.size(); ++i) {
    if (!result.empty()) result += separator;
    result += "..";
  }
  for (std::size_t i = common; i < to_parts.size(); ++i) {
    if (!result.empty()) result += separator;
    result += to_parts[i];
  }
  return result;
}

std::string RelativeHomepagePath(std::string_view path, std::string_view source_folder,
                                 PathStyle style) {
  std::u16string result = Utf8ToUtf16(path);
  // The trailing separator keeps "C:\book" from matching the start of "C:\bookshelf", and it goes
  // out with the folder, so "C:\book\index.html" becomes "index.html".
  const std::u16string source = Utf8ToUtf16(
      source_folder.empty() ? "" : platform::WithTrailingSeparator(source_folder, style));
  if (style == PathStyle::kPosix) {
    RemoveFirstMapped(result, source, [](std::u16string_view text) { return text; });
    return Utf16ToUtf8(result);
  }

  RemoveFirstMapped(result, source, UpperCase16);
  const std::string drive = DrivePart(path, style);
  const std::u16string drive_root = Utf8ToUtf16(drive.empty() ? "" : drive + '\\');
  // A source folder named twice in the path: the drive goes as well, wherever it stands.
  if (!source.empty() && UpperCase16(result).find(UpperCase16(source)) != std::u16string::npos) {
    RemoveFirstMapped(result, drive_root, LowerCase16);
  }
  // Reached with the drive still in place when the source folder was not found: "D:\x\index.html"
  // with source "C:\book" becomes "x\index.html".
  if (!drive_root.empty() && result.find(drive_root) != std::u16string::npos) {
    result.erase(0, drive_root.size());
  }
  return Utf16ToUtf8(result);
}

}  // namespace lintwick::project
