// The zip format's CRC-32 of entry data, taken piece by piece as the data is delivered.
#pragma once

#include <cstdint>
#include <string_view>

namespace lintwick::epub {

// The CRC-32 of `bytes` continued from `crc`, the value of the bytes before them (0 for none).
std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes);

}  // namespace lintwick::epub
