// Every path on its way to a Win32 file function (CreateFileW, MoveFileExW, DeleteFileW,
// CreateDirectoryW, FindFirstFileW, ...) goes through SystemPath, so that a long one reaches
// the system in the extended form. Paths shown to the user and recorded in projects never do.
#pragma once

#include <string>
#include <string_view>

namespace lintwick::platform {

// The UTF-16 path for the file functions: `path` itself when its full form is short, else the
// extended form of its full form, with "." and ".." resolved and "/" read as "\".
std::wstring SystemPath(std::string_view path);

}  // namespace lintwick::platform
