// The system clock in local time.
#include <time.h>

#include "platform/platform.h"

namespace lintwick::platform {

namespace {

class LocalClock final : public Clock {
 public:
  LocalDateTime Now() const override {
    const time_t now = ::time(nullptr);
    struct tm parts {};
    if (::localtime_r(&now, &parts) == nullptr) return {};
    // tm counts years from 1900 and months from 0, so a tm_year of 124 with a tm_mon of 0 gives
    // year 2024, month 1.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
  }
};

}  // namespace

const Clock& SystemClock() {
  static const LocalClock clock;
  return clock;
}

}  // namespace lintwick::platform
