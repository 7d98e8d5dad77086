// The byte layout of zip records, shared by the project archive codec and the EPUB reader:
// signatures, the fixed sizes of the records, flags, methods, the little-endian fields and the
// fields that describe an entry in both of its headers.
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

// The fields that an entry's local header and its central directory header share, in the order
// both records hold them: from "version needed to extract" to "uncompressed size", 22 bytes.
struct EntryFields {
  std::uint16_t version_needed = 0;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;  // 0 stored, 8 deflated
  std::uint16_t time = 0;    // DOS time
  std::uint16_t date = 0;    // DOS date
  std::uint32_t crc32 = 0;   // of the uncompressed bytes
  std::uint32_t compressed_size = 0;
  std::uint32_t uncompressed_size = 0;

  friend bool operator==(const EntryFields&, const EntryFields&) = default;
};
inline constexpr std::size_t kEntryFieldsSize = 22;
// Where the shared fields begin in each record, counted from its signature.
inline constexpr std::size_t kLocalEntryFieldsAt = 4;
inline constexpr std::size_t kCentralEntryFieldsAt = 6;

// An entry's local header: the shared fields, then the name and the extra field.
struct LocalHeader : EntryFields {
  std::string name;
  std::string extra;

  friend bool operator==(const LocalHeader&, const LocalHeader&) = default;
};

// The shared fields from the kEntryFieldsSize bytes at `at`.
inline EntryFields LoadEntryFields(const char* at) {
  return {.version_needed = LoadU16(at),
          .flags = LoadU16(at + 2),
          .method = LoadU16(at + 4),
          .time = LoadU16(at + 6),
          .date = LoadU16(at + 8),
          .crc32 = LoadU32(at + 10),
          .compressed_size = LoadU32(at + 14),
          .uncompressed_size = LoadU32(at + 18)};
}

inline void AppendEntryFields(std::string& out, const EntryFields& fields) {
  AppendU16(out, fields.version_needed);
  AppendU16(out, fields.flags);
  AppendU16(out, fields.method);
  AppendU16(out, fields.time);
  AppendU16(out, fields.date);
  AppendU32(out, fields.crc32);
  AppendU32(out, fields.compressed_size);
  AppendU32(out, fields.uncompressed_size);
}

}  // namespace lintwick::archive::zip_layout
