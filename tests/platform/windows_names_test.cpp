// The names Windows refuses for a file or a folder, and those it takes for one, checked the same
// on every system.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/windows_names.h"

namespace lintwick::platform {
namespace {

TEST(WindowsNames, WhatWindowsWouldRefuseAndWhy) {
  const struct {
    std::string name;
    WindowsNameFault fault;
    const char* detail;
  } cases[] = {
      {"ok.xhtml", WindowsNameFault::kNone, ""},
      {"aux.xhtml", WindowsNameFault::kDeviceName, "AUX"},
      {"CON", WindowsNameFault::kDeviceName, "CON"},
      {"com1.txt", WindowsNameFault::kDeviceName, "COM1"},
      {"Lpt9", WindowsNameFault::kDeviceName, "LPT9"},
      {"COM0.html", WindowsNameFault::kDeviceName, "COM0"},
      {"nul.tar.gz", WindowsNameFault::kDeviceName, "NUL"},
      {"prn .css", WindowsNameFault::kDeviceName, "PRN"},
      {"com\u00b9.txt", WindowsNameFault::kDeviceName, "COM\u00b9"},
      {"lpt\u00b3", WindowsNameFault::kDeviceName, "LPT\u00b3"},
      // Only the whole part before the first dot names a device.
      {"auxiliary.xhtml", WindowsNameFault::kNone, ""},
      {"console", WindowsNameFault::kNone, ""},
      {"COM10", WindowsNameFault::kNone, ""},
      {"LPT", WindowsNameFault::kNone, ""},
      {"com\u00b4", WindowsNameFault::kNone, ""},
      {"x.aux", WindowsNameFault::kNone, ""},
      {"a.", WindowsNameFault::kEndsInDot, ""},
      {"...", WindowsNameFault::kEndsInDot, ""},
      {"b ", WindowsNameFault::kEndsInSpace, ""},
      {"x<y.html", WindowsNameFault::kForbiddenCharacter, "<"},
      {"x>y", WindowsNameFault::kForbiddenCharacter, ">"},
      {"c:d", WindowsNameFault::kForbiddenCharacter, ":"},
      {"say \"hi\"", WindowsNameFault::kForbiddenCharacter, "\""},
      {"a|b", WindowsNameFault::kForbiddenCharacter, "|"},
      {"why?", WindowsNameFault::kForbiddenCharacter, "?"},
      {"*.css", WindowsNameFault::kForbiddenCharacter, "*"},
      {"tab\there", WindowsNameFault::kForbiddenCharacter, "\t"},
      {"bell\x1f", WindowsNameFault::kForbiddenCharacter, "\x1f"},
      // A leading space or dot, letters beyond ASCII and the current and parent folder pass.
      {" lead", WindowsNameFault::kNone, ""},
      {".hidden", WindowsNameFault::kNone, ""},
      {"Gro\u00dfe Reise \u2014 Kapitel.xhtml", WindowsNameFault::kNone, ""},
      {".", WindowsNameFault::kNone, ""},
      {"..", WindowsNameFault::kNone, ""},
      // 255 UTF-16 code units at most, however many bytes of UTF-8 they take.
      {std::string(255, 'a'), WindowsNameFault::kNone, ""},
      {std::string(256, 'a'), WindowsNameFault::kTooLong, ""},
      {[] {
         std::string name;
         for (int i = 0; i < 255; ++i) name += "\u00e9";  // one unit, two bytes
         return name;
       }(),
       WindowsNameFault::kNone, ""},
      {[] {
         std::string name;
         for (int i = 0; i < 128; ++i) name += "\U0001F600";  // two units, four bytes
         return name;
       }(),
       WindowsNameFault::kTooLong, ""},
  };
  for (const auto& c : cases) {
    const WindowsNameCheck check = CheckWindowsName(c.name);
    EXPECT_EQ(check.fault, c.fault) << c.name;
    EXPECT_EQ(check.detail, c.detail) << c.name;
  }
}

// Upper case as Windows folds file names: one UTF-16 unit for one, by no locale's rules.
TEST(WindowsNames, FileNamesUpperCasedAsWindowsFoldsThem) {
  const struct {
    const char* name;
    const char* upper;
  } cases[] = {
      {"Text/ch1.xhtml", "TEXT/CH1.XHTML"},
      {"caf\xC3\xA9", "CAF\xC3\x89"},                            // café
      {"\xC3\xBF", "\xC5\xB8"},                                  // ÿ to Ÿ
      {"\xD0\xBF\xD1\x80\xD0\xB8", "\xD0\x9F\xD0\xA0\xD0\x98"},  // при
      {"stra\xC3\x9F"
       "e",
       "STRA\xC3\x9F"
       "E"},                                     // ß stays one letter
      {"\xF0\x90\x90\xA8", "\xF0\x90\x90\xA8"},  // Deseret: a pair, kept
      {"\xE4\xB8\xAD 1-2", "\xE4\xB8\xAD 1-2"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FileNameUpperCase(c.name), c.upper) << c.name;
}

}  // namespace
}  // namespace lintwick::platform
