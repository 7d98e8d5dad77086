// GUID sources that tests can predict.
#pragma once

#include <string>

#include "platform/platform.h"

namespace lintwick::test {

// Always the same GUID.
class FixedGuids : public platform::GuidSource {
 public:
  std::string NewGuid() override { return "{01234567-89AB-CDEF-0123-456789ABCDEF}"; }
};

// {00000000-0000-0000-0000-000000000001}, then ...002, and so on.
class CountingGuids : public platform::GuidSource {
 public:
  std::string NewGuid() override {
    return "{00000000-0000-0000-0000-00000000000" + std::to_string(++count_) + "}";
  }

 private:
  int count_ = 0;
};

}  // namespace lintwick::test
