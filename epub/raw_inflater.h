// Raw deflate decoding (no zlib header or trailer, window bits -15) through one z_stream that
// lives as long as its owner: each entry only resets it, which costs far less than setting up
// a new one for every small entry of a book.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace lintwick::epub {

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
  z_stream stream_{};
  bool initialised_ = false;
  std::unique_ptr<char[]> output_;
};

}  // namespace lintwick::epub
