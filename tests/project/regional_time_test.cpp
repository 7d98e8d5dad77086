/*
 * Checks the text made from a local date and time under a named locale and under the user's own. A
 * shared helper runs a table of moments against one locale, and the cases fix the field order and
 * the dropping of the time part at exact midnight.
 */
#include "platform/posix/regional_time.h"

#include <gtest/gtest.h>

#include <vector>

namespace lintwick::platform {
namespace {

constexpr LocalDateTime kAfternoon{2012, 10, 18, 14, 20, 37};
constexpr LocalDateTime kMidnight{2012, 10, 18, 0, 0, 0};
// One second past midnight must still print 00:00:01, since only a time of exactly zero is left
// out; day 1 and month 2 also show the field order and the zero padding.
constexpr LocalDateTime kSecondPastMidnight{2003, 2, 1, 0, 0, 1};
constexpr LocalDateTime kNoon{1999, 12, 31, 12, 0, 0};

struct RegionalCase {
  LocalDateTime when;
  const char* expected;
};

void ExpectFormats(const char* locale, const std::vector<RegionalCase>& cases) {
  for (const auto& c : cases) {
    const std::optional<std::string> text = RegionalDateTimeInLocale(c.when, locale);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(text.has_value()) << locale;
    EXPECT_EQ(*text, c.expected) << locale;
  }
}

TEST(RegionalDateTime, CLocaleIsMonthFirstWithFullYear) {
  ExpectFormats("C", {{kAfternoon, "10/18/2012 14:20:37"},
                      {kMidnight, "10/18/2012"},
                      {kSecondPastMidnight, "02/01/2003 00:00:01"},
                      {kNoon, "12/31/1999 12:00:00"}});
}

TEST(RegionalDateTime, DayFirstLocale) {
  if (!RegionalDateTimeInLocale(kAfternoon, "en_GB.UTF-8")) {
    GTEST_SKIP() << "en_GB.UTF-8 is not installed (scripts/setup.sh generates it)";
  }
  ExpectFormats("en_GB.UTF-8", {{kAfternoon, "18/10/2012 14:20:37"},
                                {kMidnight, "18/10/2012"},
                                {kSecondPastMidnight, "01/02/2003 00:00:01"}});
}

TEST(RegionalDateTime, LocaleThatIsNotInstalled) {
  EXPECT_FALSE(RegionalDateTimeInLocale(kAfternoon, "xx_NOWHERE.UTF-8").has_value());
}

TEST(RegionalDateTime, FollowsTheUserLocale) {
  for (const LocalDateTime& when : {kAfternoon, kMidnight}) {
    const std::optional<std::string> expected = RegionalDateTimeInLocale(when, "");
    // Where the user's locale gives no text there is nothing to compare with, so that moment is
    // passed over.
    if (expected) {
      EXPECT_EQ(RegionalDateTime(when), *expected);
    }
  }
}

}  // namespace
}  // namespace lintwick::platform
