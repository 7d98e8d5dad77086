// The paths that the file functions get, with Windows' own GetFullPathNameW making the full path:
// relative ones against the current folder, "." and ".." resolved, "/" read as "\".
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/system_path.h"
#include "platform/win32/wide.h"

namespace lintwick::platform {
namespace {

// Four folders of 70 letters make a path long.
const std::string kFolder(70, 'f');
// Four times 70 letters and three separators make 283 characters, beyond the 260 of MAX_PATH
// before a drive is even put in front.
const std::string kDeep = kFolder + "\\" + kFolder + "\\" + kFolder + "\\" + kFolder;

// GetCurrentDirectoryW returns the length without the terminator, to which the buffer is cut. The
// root of a drive comes with its backslash and other folders without, hence the check. The current
// folder must itself fit in MAX_PATH.
std::wstring CurrentFolder() {
  std::wstring folder(MAX_PATH, L'\0');
  folder.resize(::GetCurrentDirectoryW(MAX_PATH, folder.data()));
  if (!folder.ends_with(L'\\')) folder += L'\\';
  return folder;
}

TEST(Win32SystemPath, LongPathsReachTheSystemInTheExtendedFormOfTheirFullPath) {
  const std::wstring deep = Wide(kDeep);
  // Short paths pass unchanged, even relative ones and those with "..". Long ones must be made
  // full first, because Windows does not resolve "." and ".." or turn "/" round behind the
  // extended prefix: "C:\Books\.\Old\..\" becomes "C:\Books\". A network path trades its two
  // leading backslashes for "UNC\".
  const struct {
    const char* what;
    std::string path;
    std::wstring expected;
  } cases[] = {
      {"short drive path", "C:\\Books\\Text\\ch01.xhtml", L"C:\\Books\\Text\\ch01.xhtml"},
      {"short relative path", "Text\\ch01.xhtml", L"Text\\ch01.xhtml"},
      {"short path with ..", "C:\\Books\\Old\\..\\ch01.xhtml", L"C:\\Books\\Old\\..\\ch01.xhtml"},
      {"long drive path", "C:\\" + kDeep, L"\\\\?\\C:\\" + deep},
      {"long network path", "\\\\server\\share\\" + kDeep, L"\\\\?\\UNC\\server\\share\\" + deep},
      {"long relative path", kDeep + "\\ch01.xhtml",
       L"\\\\?\\" + CurrentFolder() + deep + L"\\ch01.xhtml"},
      {"long path with . and ..", "C:\\Books\\.\\Old\\..\\" + kDeep, L"\\\\?\\C:\\Books\\" + deep},
      {"long path with /", "C:/Books/" + kFolder + "/" + kFolder + "/" + kFolder + "/" + kFolder,
       L"\\\\?\\C:\\Books\\" + deep},
      {"already extended", "\\\\?\\C:\\" + kDeep, L"\\\\?\\C:\\" + deep},
      {"letters beyond ASCII",
       "C:\\B\xC3\xBC"
       "cher\\" +
           kDeep,
       L"\\\\?\\C:\\B\u00FCcher\\" + deep},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemPath(c.path), c.expected) << c.what;
}

}  // namespace
}  // namespace lintwick::platform
