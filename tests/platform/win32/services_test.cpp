// What a project records from the system: the application-data folder, fresh GUIDs and the
// regional date and time.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/platform.h"
#include "platform/win32/regional_time.h"

namespace lintwick::platform {
namespace {

// Windows language identifiers, passed explicitly so that the results do not hang on the regional
// settings of the user who runs the tests.
constexpr unsigned long kEnglishUnitedKingdom = 0x0809;  // day first
constexpr unsigned long kEnglishUnitedStates = 0x0409;   // month first

TEST(Win32AppData, NamesTheUsersRoamingFolder) {
  const std::string folder = AppDataFolder();
  ASSERT_FALSE(folder.empty());
  // A drive, a backslash and at least one more character, the last of which is not a backslash:
  // "C:\Users" matches, "C:\" and "C:\Users\" do not.
  EXPECT_TRUE(std::regex_match(folder, std::regex(R"([A-Za-z]:\\.*[^\\])"))) << folder;
  EXPECT_TRUE(FolderExists(folder)) << folder;
}

TEST(Win32Guid, FreshGuidsInTheRegistryForm) {
  // A set drops duplicates, so 100 entries after 100 rounds mean that no GUID came twice.
  std::set<std::string> seen;
  const std::regex form(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})");
  for (int i = 0; i < 100; ++i) {
    const std::string guid = SystemGuidSource().NewGuid();
    EXPECT_TRUE(std::regex_match(guid, form)) << guid;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 100u);
}

// The second date tells day from month, which 18 October cannot confuse, and shows the leading
// zeros.
TEST(Win32RegionalTime, ShortDateAndLongTimeOfADayFirstLocale) {
  EXPECT_EQ(RegionalDateTimeInLocale({2012, 10, 18, 14, 20, 37}, kEnglishUnitedKingdom),
            "18/10/2012 14:20:37");
  EXPECT_EQ(RegionalDateTimeInLocale({2012, 3, 4, 5, 6, 7}, kEnglishUnitedKingdom),
            "04/03/2012 05:06:07");
}

// One second past midnight brings the time back, so it is left out for 00:00:00 alone.
TEST(Win32RegionalTime, MidnightGivesTheDateOnly) {
  EXPECT_EQ(RegionalDateTimeInLocale({2012, 10, 18, 0, 0, 0}, kEnglishUnitedKingdom), "18/10/2012");
  EXPECT_EQ(RegionalDateTimeInLocale({2012, 10, 18, 0, 0, 1}, kEnglishUnitedKingdom),
            "18/10/2012 00:00:01");
}

TEST(Win32RegionalTime, AMonthFirstLocale) {
  EXPECT_EQ(RegionalDateTimeInLocale({2012, 10, 18, 14, 20, 37}, kEnglishUnitedStates),
            "10/18/2012 2:20:37 PM");
}

// The real clock has no fixed answer, so just the ranges are checked.
TEST(Win32Clock, TellsTheLocalTime) {
  const LocalDateTime now = SystemClock().Now();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
}

}  // namespace
}  // namespace lintwick::platform
