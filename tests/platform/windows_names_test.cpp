// The names Windows refuses for a file or a folder, checked the same on every system.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace lintwick::platform
