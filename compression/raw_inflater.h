// Raw deflate decoding (no zlib header or trailer, window bits -15) through one z_stream that
// lives as long as its owner: each entry only resets it, which costs far less than setting up
// a new one for every small entry of a book.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lintwick::compression {

class RawInflater {
 public:
  // Receives the inflated bytes, in pieces of at most kOutputChunkSize.
  using Sink = std::function<void(std::string_view)>;
  static constexpr std::size_t kOutputChunkSize = 256 * 1024;

  RawInflater() = default;
  ~RawInflater();
  RawInflater(const RawInflater&) = delete;
  RawInflater& operator=(const RawInflater&) = delete;

  // Begins a new stream. Throws std::runtime_error with zlib's text.
  void Reset();
  // Inflates `input` (at most 4 GiB), the next piece of the stream. True once the stream has
  // ended; input after its end is ignored. Throws std::runtime_error with zlib's text ("data
  // error") for damaged data.
  bool Feed(std::string_view input, const Sink& sink);

 private:
  friend std::string InflateRaw(std::string_view data, std::uint32_t size);

  void SetInput(std::string_view input);
  // One inflate call from the pending input into `room` bytes at `out`: zlib's result, which
  // is Z_OK, Z_STREAM_END or Z_BUF_ERROR (no progress possible); damaged data is thrown.
  int InflateInto(char* out, std::size_t room);

  z_stream stream_{};
  bool initialised_ = false;
  std::unique_ptr<char[]> output_;
};

// Inflates until `size` bytes have come out; what the stream would give beyond is not read.
// Returns "" when the data ends before `size` bytes. The output grows as it is produced, never
// sized from `size` up front. Throws std::runtime_error with zlib's text for corrupt data.
std::string InflateRaw(std::string_view data, std::uint32_t size);

}  // namespace lintwick::compression
