// The rules by which a project's paths are formed: the drive part and components of a path, its
// canonical form, and the relative paths that settings.xml records. Pure functions of the text.
//
// Windows style: "\" separates, "C:" is a drive and "\\server\share" a UNC drive. Letter case
// never matters: two paths or components are equal when their lower-case mappings are, and
// RelativeHomepagePath looks for the source folder in the upper-case mappings.
//
// POSIX style: "/" separates and there are no drives, so DrivePart is always "" and a path is
// rooted when it starts with "/"; a leading "//" is only an empty component. Letter case counts,
// as it does on POSIX file systems. Where the Windows rules let a path on a drive that `from`
// does not share pass unchanged, the POSIX rules let a rooted `to` pass unchanged when `from` is
// not rooted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"

namespace lintwick::project {

// "C:" when the second character is ":"; "\\server\share" for a path that starts with "\\" (the
// whole text when no separator follows the share name); otherwise "".
std::string DrivePart(std::string_view path,
                      platform::PathStyle style = platform::kNativePathStyle);
// Whether a separator directly follows the drive part.
bool IsRooted(std::string_view path, platform::PathStyle style = platform::kNativePathStyle);
// The pieces between separators: an empty piece where two separators meet or the path starts
// with one, nothing after a final separator.
std::vector<std::string> SplitPath(std::string_view path,
                                   platform::PathStyle style = platform::kNativePathStyle);
// The canonical path: "." dropped, ".." resolved where it can be, no trailing separator; "."
// for a path that resolves to nothing.
std::string NormalisePath(std::string_view path,
                          platform::PathStyle style = platform::kNativePathStyle);
// The path of folder `to` relative to folder `from`; `to` itself (canonical) when it cannot be
// reached relatively.
std::string RelativeFolderPath(std::string_view from, std::string_view to,
                               platform::PathStyle style = platform::kNativePathStyle);
// The home page path with the source folder taken out, or failing that its drive.
std::string RelativeHomepagePath(std::string_view path, std::string_view source_folder,
                                 platform::PathStyle style = platform::kNativePathStyle);

}  // namespace lintwick::project
