// Little-endian fields of zip records.
#pragma once

#include <cstdint>
#include <string>

namespace lintwick::archive::little_endian {

// Reads and appends 16- and 32-bit values low byte first, whatever the byte order of the machine.
// The 32-bit forms are built from the 16-bit ones: the bytes 50 4B 03 04 read as 0x04034B50.
inline std::uint16_t Get16(const unsigned char* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
inline std::uint32_t Get32(const unsigned char* at) {
  return static_cast<std::uint32_t>(Get16(at)) | (static_cast<std::uint32_t>(Get16(at + 2)) << 16);
}

inline void Put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}
inline void Put32(std::string& out, std::uint32_t value) {
  Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace lintwick::archive::little_endian
