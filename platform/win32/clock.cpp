// The system clock in local time.
#include <windows.h>

#include "platform/platform.h"

namespace lintwick::platform {

namespace {

class LocalClock final : public Clock {
 public:
  LocalDateTime Now() const override {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
  }
};

}  // namespace

const Clock& SystemClock() {
  static const LocalClock clock;
  return clock;
}

}  // namespace lintwick::platform
