// The extended form of a path for the Win32 file functions ("\\?\C:\..." for a drive,
// "\\?\UNC\server\share\..." for a network path), which lifts their limit of MAX_PATH (260)
// characters on a Windows where long paths are not switched on for the whole system. The system
// takes that form literally: it resolves no "." or ".." and reads no "/" as a separator, so the
// form is made from the full path that GetFullPathNameW gives. A pure function of the text, so
// that every system tests it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lintwick::platform {

// From this many characters on a full path is long: MAX_PATH less the 12 characters that
// CreateDirectoryW keeps for an 8.3 name.
inline constexpr std::size_t kLongPathLength = 248;

// What the file functions are to get for `path`, whose full form is `full_path`: the extended
// form of `full_path` when that is long and names a drive or a network share; else `path` as it
// is, for a short path, one already in the extended form and a device's name.
std::wstring ExtendedLengthPath(std::wstring_view path, std::wstring_view full_path);

}  // namespace lintwick::platform
