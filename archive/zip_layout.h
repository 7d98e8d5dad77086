// The byte layout of zip records, shared by the project archive codec and the EPUB reader:
// signatures, the fixed sizes of the records, flags, methods and the little-endian fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lintwick::archive::zip_layout {

inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
inline constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
inline constexpr std::uint32_t kEndRecordSignature = 0x06054b50;
inline constexpr std::uint32_t kZip64EndRecordSignature = 0x06064b50;
inline constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
inline constexpr std::string_view kEndRecordSignatureBytes{"PK\x05\x06", 4};
inline constexpr std::size_t kSignatureSize = 4;

// The bytes of each record before its variable-length fields, its signature included.
inline constexpr std::size_t kLocalHeaderSize = 30;
inline constexpr std::size_t kCentralHeaderSize = 46;
inline constexpr std::size_t kEndRecordSize = 22;
inline constexpr std::size_t kZip64EndRecordSize = 56;
inline constexpr std::size_t kZip64LocatorSize = 20;

// The end record's signature must start within this many bytes of the end of the file.
inline constexpr std::uint64_t kEndRecordSearchSpan = 65535;

inline constexpr std::uint16_t kZip64ExtraId = 0x0001;
// A 32-bit field holding this value takes its real value from the zip64 extra field.
inline constexpr std::uint32_t kZip64Marker32 = 0xffffffff;

inline constexpr std::uint16_t kFlagUtf8Name = 1 << 11;
inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflated = 8;

inline std::uint16_t LoadU16(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

inline std::uint32_t LoadU32(const char* p) {
  return LoadU16(p) | static_cast<std::uint32_t>(LoadU16(p + 2)) << 16;
}

inline std::uint64_t LoadU64(const char* p) {
  return LoadU32(p) | static_cast<std::uint64_t>(LoadU32(p + 4)) << 32;
}

inline void AppendU16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

inline void AppendU32(std::string& out, std::uint32_t value) {
  AppendU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  AppendU16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace lintwick::archive::zip_layout
