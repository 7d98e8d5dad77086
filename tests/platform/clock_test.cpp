#include <gtest/gtest.h>

#include <ctime>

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
