/*
 * Checks ExtendedLengthPath, which gets a path as written together with its full path and decides
 * which form to use. Short paths come back as written, while long ones give their full path behind
 * the extended prefix that lifts the usual Windows length limit. Because the full path is an
 * argument, the tests supply it as plain text and need no such folders on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/extended_path.h"

namespace lintwick::platform {
namespace {

// A folder name of 60 letters: four of them make a path long.
const std::wstring kFolder(60, L'f');
// Four names of 60 and three separators make 243 characters. "C:\" in front and "\ch01.xhtml"
// behind bring that to 257, past the limit of 248 checked in the last test.
const std::wstring kDeep = kFolder + L"\\" + kFolder + L"\\" + kFolder + L"\\" + kFolder;

// The extended form is built from the full path because Windows does not resolve "..", "." or "/"
// behind that prefix. Network paths swap their two leading backslashes for "\\?\UNC\". Paths
// already extended stay as they are, and so does a long path whose full path turns out to be a
// device, such as "\\.\con".
TEST(ExtendedLengthPath, LongPathsTakeTheExtendedFormOfTheirFullPath) {
  const struct {
    const char* what;
    std::wstring path;
    std::wstring full_path;
    std::wstring expected;
  } cases[] = {
      {"short drive path", L"C:\\Books\\Text\\ch01.xhtml", L"C:\\Books\\Text\\ch01.xhtml",
       L"C:\\Books\\Text\\ch01.xhtml"},
      {"short relative path", L"Text\\ch01.xhtml", L"C:\\Books\\Text\\ch01.xhtml",
       L"Text\\ch01.xhtml"},
      {"short path with ..", L"C:\\Books\\Text\\..\\ch01.xhtml", L"C:\\Books\\ch01.xhtml",
       L"C:\\Books\\Text\\..\\ch01.xhtml"},
      {"short network path", L"\\\\server\\share\\Books\\a.epub",
       L"\\\\server\\share\\Books\\a.epub", L"\\\\server\\share\\Books\\a.epub"},
      {"long drive path", L"C:\\" + kDeep + L"\\ch01.xhtml", L"C:\\" + kDeep + L"\\ch01.xhtml",
       L"\\\\?\\C:\\" + kDeep + L"\\ch01.xhtml"},
      {"long network path", L"\\\\server\\share\\" + kDeep, L"\\\\server\\share\\" + kDeep,
       L"\\\\?\\UNC\\server\\share\\" + kDeep},
      {"long relative path", kDeep + L"\\ch01.xhtml", L"D:\\Books\\" + kDeep + L"\\ch01.xhtml",
       L"\\\\?\\D:\\Books\\" + kDeep + L"\\ch01.xhtml"},
      {"long path with . and ..", L"C:\\Books\\.\\Old\\..\\" + kDeep, L"C:\\Books\\" + kDeep,
       L"\\\\?\\C:\\Books\\" + kDeep},
      {"long path with /",
       L"C:/Books/" + kFolder + L"/" + kFolder + L"/" + kFolder + L"/" + kFolder,
       L"C:\\Books\\" + kDeep, L"\\\\?\\C:\\Books\\" + kDeep},
      {"short path made long by ..", L"C:\\Books\\..\\" + kFolder, L"C:\\" + kFolder,
       L"C:\\Books\\..\\" + kFolder},
      {"already extended", L"\\\\?\\C:\\" + kDeep, L"\\\\?\\C:\\" + kDeep, L"\\\\?\\C:\\" + kDeep},
      {"already extended, network", L"\\\\?\\UNC\\server\\share\\" + kDeep,
       L"\\\\?\\UNC\\server\\share\\" + kDeep, L"\\\\?\\UNC\\server\\share\\" + kDeep},
      {"a device", L"\\\\.\\COM1", L"\\\\.\\COM1", L"\\\\.\\COM1"},
      {"a long path ending in a device name", L"C:\\" + kDeep + L"\\con", L"\\\\.\\con",
       L"C:\\" + kDeep + L"\\con"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtendedLengthPath(c.path, c.full_path), c.expected) << c.what;
  }
}

TEST(ExtendedLengthPath, LongFromTheLengthThatCreateDirectoryRefuses) {
  // "C:\" and a name: 247 characters are left alone, 248 take the extended form.
  const std::wstring just_short = L"C:\\" + std::wstring(244, L'n');
  // 3 + 245 = 248, one more than the path above. A folder must leave room for a file name of 12
  // characters within 260, hence 248.
  const std::wstring just_long = L"C:\\" + std::wstring(245, L'n');
  ASSERT_EQ(just_short.size(), 247u);
  EXPECT_EQ(ExtendedLengthPath(just_short, just_short), just_short);
  EXPECT_EQ(ExtendedLengthPath(just_long, just_long), L"\\\\?\\" + just_long);
}

}  // namespace
}  // namespace lintwick::platform
