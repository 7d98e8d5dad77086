// zlib's raw deflating of a whole text in one call, at the project codec's settings (level 9,
// window bits 15, memory level 8, default strategy): the bytes Weftpress's own writer makes,
// for comparing ours against.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace lintwick::test {

inline std::string OneCallDeflate(const std::string& data) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace lintwick::test
