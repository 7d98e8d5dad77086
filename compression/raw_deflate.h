// Raw deflate (no zlib header or trailer) as the project archive codec writes it.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace lintwick::compression {

// Deflates at level 9, window bits 15, memory level 8, default strategy: the very bytes that
// Weftpress's own writer produces, which deflates all input in one call. Empty input gives 03 00.
std::string DeflateRaw(std::string_view data);

// DeflateRaw for data that comes in pieces, with the same bytes: a large document can be
// deflated as it is written, never whole in memory.
class RawDeflater {
 public:
  RawDeflater();  // throws std::runtime_error with zlib's text
  ~RawDeflater();
  RawDeflater(const RawDeflater&) = delete;
  RawDeflater& operator=(const RawDeflater&) = delete;

  void Add(std::string_view data);
  // The deflated bytes of all that was added; the deflater is done with afterwards.
  std::string Finish();
  // The CRC-32 and size of all that was added.
  std::uint32_t crc32() const { return crc32_; }
  std::uint64_t size() const { return size_; }

 private:
  int Run(std::string_view data, int flush);

  z_stream stream_{};
  std::string out_;
  std::size_t written_ = 0;
  std::uint32_t crc32_ = 0;
  std::uint64_t size_ = 0;
};

}  // namespace lintwick::compression
