// A clock that always tells the time it was set to.
#pragma once

#include "platform/platform.h"

namespace lintwick::test {

class FixedClock : public platform::Clock {
 public:
  explicit FixedClock(platform::LocalDateTime now = {2012, 10, 18, 14, 20, 37}) : now_(now) {}
  platform::LocalDateTime Now() const override { return now_; }
  void Set(platform::LocalDateTime now) { now_ = now; }

 private:
  platform::LocalDateTime now_;
};

}  // namespace lintwick::test
