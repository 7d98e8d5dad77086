// The zip format's CRC-32, whole or taken piece by piece as data is delivered.
#pragma once

#include <cstdint>
#include <string_view>

namespace lintwick::compression {

// The CRC-32 of `bytes` continued from `crc`, the value of the bytes before them (0 for none).
std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes);

inline std::uint32_t Crc32(std::string_view bytes) {
  return Crc32(0, bytes);
}

}  // namespace lintwick::compression
