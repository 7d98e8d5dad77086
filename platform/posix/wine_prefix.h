// The Wine prefix off Windows: where Weftpress, a Windows program, is installed and registered.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lintwick::platform::wine {

// $WINEPREFIX, or ~/.wine when it is unset or empty; without a trailing "/".
std::string PrefixFolder();

// The Linux path of the file that a Windows path such as "C:\Program Files\x.exe" names in
// `prefix`: the drive through dosdevices/<drive>: (C: also through drive_c), then each name
// matched as Windows matches it, letter case ignored. "" when the path is no drive path or its
// drive is not mapped.
std::string LinuxPathOf(std::string_view prefix, std::string_view windows_path);

// Whether `windows_path` is a drive path ("C:\...") whose drive `prefix` has: a folder that
// dosdevices/<drive>: leads to, drive_c for C:, and Wine's default Z: for the root while the
// prefix has no dosdevices folder yet.
bool Reaches(std::string_view prefix, std::string_view windows_path);

// The Windows path by which a program under Wine in `prefix` reaches `linux_path`, a path of this
// system (a relative one is taken from the current folder), as Wine forms it: the longest
// leading folder of the path that is the folder of one of the prefix's drives (dosdevices/a: to
// z:, symbolic links followed, the earlier letter when two drives lead to the same folder) gives
// the drive, and the rest of the path follows with "\" as separator, letter case kept:
// "/home/ann/.wine/drive_c/Books/a.epub" gives "C:\Books\a.epub", and with z: leading to "/",
// "/tmp/a b/" gives "Z:\tmp\a b\". A prefix without a dosdevices folder has Wine's default
// drive Z: for the root. nullopt when no drive leads to the path; "" for "".
std::optional<std::string> WindowsPathOf(std::string_view prefix, std::string_view linux_path);

// The command that starts `program` under wine with `document`, a path in the form that
// WindowsPathOf gives, as its one argument. The argument goes through no shell and carries no
// quotes of its own: Wine quotes it for the program's command line.
std::vector<std::string> StartCommand(std::string_view program, std::string_view document);

}  // namespace lintwick::platform::wine
