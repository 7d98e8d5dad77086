#include "compression/raw_deflate.h"

#include "compression/crc32.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace lintwick::compression {

namespace {

constexpr int kRawWindowBits = -MAX_WBITS;
constexpr int kLevel = 9;
constexpr int kMemoryLevel = 8;
// Deflated output grows by this much, or by half of what it holds when that is more, but never
// beyond zlib's bound for the input it has been given.
constexpr std::size_t kDeflateStep = 64 * 1024;

Bytef* InputBytes(std::string_view data) {
  return reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
}

std::runtime_error ZlibError(int code) {
  return std::runtime_error(zError(code));
}

}  // namespace

RawDeflater::RawDeflater() {
  const int opened =
      deflateInit2(&stream_, kLevel, Z_DEFLATED, kRawWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY);
  if (opened != Z_OK) throw ZlibError(opened);
}

RawDeflater::~RawDeflater() {
  deflateEnd(&stream_);
}

// The output grows as it comes instead of being sized for the worst case up front, which for a
// large entry would hold room for a second copy of it; nor does it grow past what zlib bounds the
// input seen so far to, so that a small entry never holds a whole step of room. `out_` holds
// `written_` bytes of output, then room that is cleared once, when it is added. Neither where the
// output pauses nor how the input is cut into pieces changes a byte of it: deflating without a
// flush waits for enough input to decide as it would with all of it at hand.
int RawDeflater::Run(std::string_view data, int flush) {
  stream_.next_in = InputBytes(data);
  stream_.avail_in = static_cast<uInt>(data.size());
  int result = Z_OK;
  do {
    if (written_ == out_.size()) {
      // Room for one byte at least: deflate makes no progress without it.
      const std::size_t bound = deflateBound(&stream_, static_cast<uLong>(size_));
      const std::size_t room =
          std::min(std::max(kDeflateStep, written_ / 2), bound > written_ ? bound - written_ : 1);
      out_.resize(written_ + room);
    }
    stream_.next_out = reinterpret_cast<Bytef*>(out_.data() + written_);
    stream_.avail_out = static_cast<uInt>(out_.size() - written_);
    result = deflate(&stream_, flush);
    written_ = out_.size() - stream_.avail_out;
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) throw ZlibError(result);
  } while (flush == Z_FINISH ? result != Z_STREAM_END : stream_.avail_in > 0);
  return result;
}

void RawDeflater::Add(std::string_view data) {
  crc32_ = Crc32(crc32_, data);
  size_ += data.size();
  Run(data, Z_NO_FLUSH);
}

std::string RawDeflater::Finish() {
  Run({}, Z_FINISH);
  out_.resize(written_);
  return std::move(out_);
}

std::string DeflateRaw(std::string_view data) {
  RawDeflater deflater;
  deflater.Add(data);
  return deflater.Finish();
}

}  // namespace lintwick::compression
