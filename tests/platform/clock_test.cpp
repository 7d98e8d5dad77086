#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/platform.h"

namespace lintwick::platform {
namespace {

LocalDateTime FromStandardLibrary(std::time_t when) {
  const std::tm parts = *std::localtime(&when);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

bool Same(const LocalDateTime& a, const LocalDateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second;
}

#ifndef _WIN32
// In a time zone of its own, 5 hours 30 minutes east of UTC, the clock tells UTC moved by that
// much, which the standard library's gmtime gives without any zone.
TEST(SystemClock, GivesTheTimeOfTheLocalZone) {
  const char* saved = std::getenv("TZ");
  const std::string saved_zone = saved == nullptr ? "" : saved;
  setenv("TZ", "LWT-5:30", 1);
  tzset();
  const std::time_t before = std::time(nullptr);
  const LocalDateTime now = SystemClock().Now();
  const std::time_t after = std::time(nullptr);
  if (saved == nullptr) {
    unsetenv("TZ");
  } else {
    setenv("TZ", saved_zone.c_str(), 1);
  }
  tzset();
  const auto east = [](std::time_t when) {
    const std::time_t shifted = when + (5 * 60 + 30) * 60;
    const std::tm parts = *std::gmtime(&shifted);
    return LocalDateTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                         parts.tm_hour,        parts.tm_min,     parts.tm_sec};
  };
  EXPECT_TRUE(Same(now, east(before)) || Same(now, east(after)))
      << now.year << "-" << now.month << "-" << now.day << " " << now.hour << ":" << now.minute
      << ":" << now.second;
}
#endif

TEST(SystemClock, GivesTheLocalCalendarTimeOfNow) {
  // Read between two readings of the standard library, so a tick between them is allowed.
  const std::time_t before = std::time(nullptr);
  const LocalDateTime now = SystemClock().Now();
  const std::time_t after = std::time(nullptr);
  EXPECT_TRUE(Same(now, FromStandardLibrary(before)) || Same(now, FromStandardLibrary(after)))
      << now.year << "-" << now.month << "-" << now.day << " " << now.hour << ":" << now.minute
      << ":" << now.second;
}

}  // namespace
}  // namespace lintwick::platform
