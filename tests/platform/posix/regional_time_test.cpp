/*
 * Checks how a date and time are written by the rules of a locale. RegionalDateTimeInLocale is
 * given the locale and can be tried repeatedly in this process, while RegionalDateTime follows the
 * user's locale and is tested in child processes.
 */
#include "platform/posix/regional_time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace lintwick::platform {
namespace {

// The numbers run from year to second. The midnight value and the one a second after it mark the
// border where the time is left out.
constexpr LocalDateTime kAfternoon{2012, 10, 18, 14, 20, 37};
constexpr LocalDateTime kMidnight{2012, 10, 18, 0, 0, 0};
constexpr LocalDateTime kSecondPastMidnight{2003, 2, 1, 0, 0, 1};
constexpr LocalDateTime kNoon{1999, 12, 31, 12, 0, 0};

struct RegionalCase {
  LocalDateTime when;
  const char* expected;
};

void ExpectFormats(const char* locale, const std::vector<RegionalCase>& cases) {
  for (const auto& c : cases) {
    // An absent result means the locale could not be used. The ASSERT then leaves this helper
    // before the value is read, but the calling test goes on.
    const std::optional<std::string> text = RegionalDateTimeInLocale(c.when, locale);
    ASSERT_TRUE(text.has_value()) << locale;
    EXPECT_EQ(*text, c.expected) << locale;
  }
}

TEST(RegionalDateTime, CLocaleIsMonthFirstWithFullYear) {
  // Exactly at midnight the date stands alone; one second later the time is written in full, as
  // 00:00:01.
  ExpectFormats("C", {{kAfternoon, "10/18/2012 14:20:37"},
                      {kMidnight, "10/18/2012"},
                      {kSecondPastMidnight, "02/01/2003 00:00:01"},
                      {kNoon, "12/31/1999 12:00:00"}});
}

TEST(RegionalDateTime, DayFirstLocale) {
  if (!RegionalDateTimeInLocale(kAfternoon, "en_GB.UTF-8")) {
    GTEST_SKIP() << "en_GB.UTF-8 is not installed (scripts/setup.sh generates it)";
  }
  // The first of February 2003 shows the order of day and month: 01/02 here, but 02/01 in the C
  // locale.
  ExpectFormats("en_GB.UTF-8", {{kAfternoon, "18/10/2012 14:20:37"},
                                {kMidnight, "18/10/2012"},
                                {kSecondPastMidnight, "01/02/2003 00:00:01"}});
}

TEST(RegionalDateTime, LocaleThatIsNotInstalled) {
  EXPECT_FALSE(RegionalDateTimeInLocale(kAfternoon, "xx_NOWHERE.UTF-8").has_value());
}

// The user's locale is read once per process, so each case runs in a process of its own: the
// test program started again for it, with LC_ALL set before the first reading.
void ExpectUserFormat(const char* locale, const LocalDateTime& when, const std::string& expected) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child compares the text itself and reports through its exit code; what it prints helps to
  // explain a failure.
  EXPECT_EXIT(
      {
        setenv("LC_ALL", locale, 1);
        const std::string text = RegionalDateTime(when);
        std::fprintf(stderr, "[%s]", text.c_str());
        std::_Exit(text == expected ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "")
      << locale << ": expected " << expected;
}

TEST(RegionalDateTime, FollowsTheUserLocale) {
  // The C locale is checked before the possible skip, so these two cases run even where en_GB is
  // not installed.
  ExpectUserFormat("C", kAfternoon, "10/18/2012 14:20:37");
  ExpectUserFormat("C", kMidnight, "10/18/2012");
  if (!RegionalDateTimeInLocale(kAfternoon, "en_GB.UTF-8")) {
    GTEST_SKIP() << "en_GB.UTF-8 is not installed (scripts/setup.sh generates it): only the C "
                    "locale was checked";
  }
  ExpectUserFormat("en_GB.UTF-8", kAfternoon, "18/10/2012 14:20:37");
  // A locale that is not installed falls back to the C locale.
  ExpectUserFormat("xx_NOWHERE.UTF-8", kAfternoon, "10/18/2012 14:20:37");
}

}  // namespace
}  // namespace lintwick::platform
