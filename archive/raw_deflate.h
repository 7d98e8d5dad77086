// Raw deflate (no zlib header or trailer) as the project archive codec writes and reads it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lintwick::archive {

// Deflates at level 9, window bits 15, memory level 8, default strategy, all input at once: the
// very bytes that Weftpress's own writer produces. Empty input gives 03 00.
std::string DeflateRaw(std::string_view data);

// Inflates until `size` bytes have come out; what the stream would give beyond is not read.
// Returns "" when the data ends before `size` bytes. The output grows as it is produced, never
// sized from `size` up front. Throws std::runtime_error with zlib's text for corrupt data.
std::string InflateRaw(std::string_view data, std::uint32_t size);

// The zip format's CRC-32 of `bytes`.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace lintwick::archive
