// The Wine prefix off Windows: where Weftpress, a Windows program, is installed and registered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lintwick::platform::wine {

// $WINEPREFIX, or ~/.wine when it is unset or empty; without a trailing "/".
std::string PrefixFolder();

// The host file that a Windows path such as "C:\Program Files\x.exe" names in `prefix`: the
// drive through dosdevices/<drive>: (C: also through drive_c), then each name matched as
// Windows matches it, letter case ignored. "" when the path is no drive path or its drive is
// not mapped.
std::string HostPath(std::string_view prefix, std::string_view windows_path);

// The Windows form in which Wine hands a host path to a Windows program: drive Z: for the host's
// root, "\" as separator ("/home/ann/a b.wfpx" gives "Z:\home\ann\a b.wfpx"); a relative path
// only changes its separators. A path already in Windows form, and the empty text, are kept.
std::string WindowsForm(std::string_view host_path);

// The command that starts `program` under wine with `document` as its one argument. The argument
// goes through no shell and carries no quotes of its own: Wine quotes it for the program's
// command line.
std::vector<std::string> StartCommand(std::string_view program, std::string_view document);

}  // namespace lintwick::platform::wine
