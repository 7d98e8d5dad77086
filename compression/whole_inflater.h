// Inflates a small raw deflate stream in one call, about twice as fast as zlib's streaming
// inflate. It is the quick road for the many small entries of a book; a stream that does not fit
// its buffer, or that it finds damaged, is left to the streaming inflater, which gives the
// reader's own messages.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace lintwick::compression {

class WholeInflater {
 public:
  // The largest inflated stream taken in one call.
  static constexpr std::size_t kCapacity = 512 * 1024;

  WholeInflater();
  ~WholeInflater();
  WholeInflater(const WholeInflater&) = delete;
  WholeInflater& operator=(const WholeInflater&) = delete;

  // The inflated stream, valid until the next call; nothing when the stream is larger than
  // kCapacity, damaged, or when this build has no one-call inflater.
  std::optional<std::string_view> Inflate(std::string_view compressed);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lintwick::compression
