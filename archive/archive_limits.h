// How much a project archive may make the codec and the entry store hold. A template is outside
// input: a few kilobytes of deflate data can unpack to gigabytes, and a header can declare any
// size. Weftpress's projects are small (the built-in template is 52 KB, its largest entry 43 KB
// unpacked), so each limit stands far above any real project while keeping a hostile one within
// a few hundred megabytes.
#pragma once

#include <cstdint>

namespace lintwick::archive::limits {

inline constexpr std::uint32_t kMiB = 1024 * 1024;

// The bytes that loading an archive reads.
inline constexpr std::uint64_t kMaxArchiveSize = 64 * kMiB;
// The entries of one archive: as many as the end record can count. An entry without data takes
// 30 bytes of the archive but some 300 of memory.
inline constexpr std::uint32_t kMaxEntryCount = 0xFFFF;
// One entry's bytes once unpacked.
inline constexpr std::uint32_t kMaxEntrySize = 64 * kMiB;
// All entries that a store takes from one archive, once unpacked.
inline constexpr std::uint64_t kMaxStoreSize = 128 * kMiB;

}  // namespace lintwick::archive::limits
