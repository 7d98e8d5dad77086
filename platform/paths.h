// Path helpers as pure functions of the text, in either path style. Windows style separates
// with "\" and also ends a drive name with ":"; POSIX style separates with "/" only.
#pragma once

#include <string>
#include <string_view>

namespace lintwick::platform {

enum class PathStyle { kWindows, kPosix };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::kWindows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::kPosix;
#endif

char Separator(PathStyle style);
// Whether `c` ends a folder part: the separator, and ":" in Windows style.
bool IsFolderBreak(char c, PathStyle style);

// The text with a separator appended unless it already ends with one; "" gives the separator.
std::string WithTrailingSeparator(std::string_view text, PathStyle style = kNativePathStyle);
// The text without its last character when that is the separator.
std::string WithoutTrailingSeparator(std::string_view text, PathStyle style = kNativePathStyle);
// The path as this style spells it: in Windows style every "/" becomes "\", as the system's
// dialogs, drops and command lines may hand over either; POSIX style leaves it as it is.
std::string WithNativeSeparators(std::string_view path, PathStyle style = kNativePathStyle);
// The path up to and including its last folder break; "" when it has none.
std::string FolderPart(std::string_view path, PathStyle style = kNativePathStyle);
// What follows the last folder break, without the text from its last "." on.
std::string FileNameWithoutExtension(std::string_view path, PathStyle style = kNativePathStyle);

// The path with "." and ".." segments resolved and runs of separators merged, without a
// trailing separator (a root keeps its own). Windows style also takes "/" as a separator.
std::string CollapsedPath(std::string_view path, PathStyle style = kNativePathStyle);
// Whether `path` lies strictly below `folder`, both normalised; letter case counts.
bool IsBelow(std::string_view path, std::string_view folder, PathStyle style = kNativePathStyle);

}  // namespace lintwick::platform
