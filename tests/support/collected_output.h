// Outputs for reading entries without files: one keeps what is written to it, one only counts
// it, so that what a reader allocates is measured without the output's own memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace lintwick::test {

class CollectedOutput : public platform::OutputFile {
 public:
  void Write(const void* data, std::size_t length) override {
    bytes.append(static_cast<const char*>(data), length);
  }
  std::string bytes;
};

class CountedOutput : public platform::OutputFile {
 public:
  void Write(const void*, std::size_t length) override { size += length; }
  std::uint64_t size = 0;
};

}  // namespace lintwick::test
