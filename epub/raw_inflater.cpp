/*
 * Inflates a raw deflate stream handed over in pieces and passes the output to a sink as it is
 * produced. Reset must come before the first Feed, since it sets up the zlib state and allocates
 * the output buffer that Feed writes to.
 */
#include "epub/raw_inflater.h"

#include <stdexcept>

namespace lintwick::epub {

RawInflater::~RawInflater() {
  if (initialised_) inflateEnd(&stream_);
}

void RawInflater::Reset() {
  if (initialised_) {
    inflateReset(&stream_);
    return;
  }
  const int result = inflateInit2(&stream_, -MAX_WBITS);
  if (result != Z_OK) throw std::runtime_error(zError(result));
  initialised_ = true;
  output_ = std::make_unique_for_overwrite<char[]>(kOutputChunkSize);
}

bool RawInflater::Feed(std::string_view input, const Sink& sink) {
  // zlib's interface is not const-correct; it never writes through next_in.
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream_.avail_in = static_cast<uInt>(input.size());
  for (;;) {
    stream_.next_out = reinterpret_cast<Bytef*>(output_.get());
    stream_.avail_out = kOutputChunkSize;
    const int result = inflate(&stream_, Z_NO_FLUSH);
    // Z_BUF_ERROR is no damage: zlib gives it when it can make no progress, for example when the
    // previous round used up the input while exactly filling the output. That round then produces
    // nothing and returns false below.
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
      throw std::runtime_error(zError(result));
    }
    const std::size_t produced = kOutputChunkSize - stream_.avail_out;
    if (produced > 0) sink(std::string_view(output_.get(), produced));
    if (result == Z_STREAM_END) return true;
    // Room left in the output means zlib stopped for want of input.
    if (stream_.avail_out != 0) return false;
  }
}

}  // namespace lintwick::epub
