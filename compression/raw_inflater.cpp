#include "compression/raw_inflater.h"

#include <algorithm>
#include <stdexcept>

namespace lintwick::compression {

namespace {

// InflateRaw's output grows by at most this much beyond what inflating has produced.
constexpr std::size_t kInflateStep = 64 * 1024;

}  // namespace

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
}

void RawInflater::SetInput(std::string_view input) {
  // zlib's interface is not const-correct; it never writes through next_in.
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream_.avail_in = static_cast<uInt>(input.size());
}

int RawInflater::InflateInto(char* out, std::size_t room) {
  stream_.next_out = reinterpret_cast<Bytef*>(out);
  stream_.avail_out = static_cast<uInt>(room);
  const int result = inflate(&stream_, Z_NO_FLUSH);
  if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
    throw std::runtime_error(zError(result));
  }
  return result;
}

bool RawInflater::Feed(std::string_view input, const Sink& sink) {
  if (!output_) output_ = std::make_unique_for_overwrite<char[]>(kOutputChunkSize);
  SetInput(input);
  for (;;) {
    const int result = InflateInto(output_.get(), kOutputChunkSize);
    const std::size_t produced = kOutputChunkSize - stream_.avail_out;
    if (produced > 0) sink(std::string_view(output_.get(), produced));
    if (result == Z_STREAM_END) return true;
    // Room left in the output means zlib stopped for want of input.
    if (stream_.avail_out != 0) return false;
  }
}

std::string InflateRaw(std::string_view data, std::uint32_t size) {
  RawInflater inflater;
  inflater.Reset();
  inflater.SetInput(data);
  std::string out;
  int result = Z_OK;
  while (out.size() < size && result == Z_OK) {
    const std::size_t produced = out.size();
    const std::size_t room = std::min<std::size_t>(size - produced, kInflateStep);
    out.resize(produced + room);
    result = inflater.InflateInto(out.data() + produced, room);
    out.resize(produced + room - inflater.stream_.avail_out);
  }
  // Z_BUF_ERROR: the input ran out before the stream's end.
  if (out.size() < size) return {};
  return out;
}

}  // namespace lintwick::compression
