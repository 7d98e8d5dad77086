/*
 * Checks the raw deflate output byte for byte against that of OneCallDeflate, both for data given
 * whole to DeflateRaw and for data fed to a RawDeflater in random pieces. Each case also checks
 * the running size and CRC-32, and inflates the whole-data output back to its input. One seeded
 * generator draws both the data and the piece sizes, so a new case or draw shifts all that follow
 * it.
 */
#include "compression/raw_deflate.h"
#include "compression/raw_inflater.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>

#include "tests/support/one_call_deflate.h"

namespace lintwick::compression {
namespace {

using test::OneCallDeflate;

TEST(RawDeflate, GivesTheBytesOfOneCallForEverySizeAndEveryCut) {
  std::mt19937 random(7);
  const auto text = [&](std::size_t size) {
    static const char* const kWords[] = {"node ", "page ", "chapter ", "<title>", "</title>\r\n"};
    std::string out;
    while (out.size() < size) out += kWords[random() % 5];
    // The loop can overshoot by part of a word; the cut makes the size exact.
    out.resize(size);
    return out;
  };
  const auto noise = [&](std::size_t size) {
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(random());
    return out;
  };
  struct Case {
    const char* what;
    std::string data;
  };
  const Case cases[] = {
      {"nothing", ""},
      {"one byte", "x"},
      {"text just under the first step", text(60 * 1024)},
      {"text of many steps", text(3 * 1024 * 1024 + 17)},
      {"noise, larger deflated than read", noise(1024 * 1024 + 3)},
  };
  for (const Case& c : cases) {
    const std::string expected = OneCallDeflate(c.data);
    const std::string deflated = DeflateRaw(c.data);
    EXPECT_TRUE(deflated == expected) << c.what;
    // The same data in pieces of every size, from single bytes to more than the window.
    for (const std::size_t largest : {std::size_t{1}, std::size_t{700}, std::size_t{100000}}) {
      if (largest == 1 && c.data.size() > 100000) continue;  // millions of calls
      RawDeflater deflater;
      for (std::size_t at = 0; at < c.data.size();) {
        // At least one byte, so that the loop ends, and no more than what is left.
        const std::size_t piece = std::min(c.data.size() - at, 1 + random() % largest);
        deflater.Add(std::string_view(c.data).substr(at, piece));
        at += piece;
      }
      EXPECT_EQ(deflater.size(), c.data.size()) << c.what;
      EXPECT_EQ(deflater.crc32(), crc32(0, reinterpret_cast<const Bytef*>(c.data.data()),
                                        static_cast<uInt>(c.data.size())))
          << c.what;
      EXPECT_TRUE(deflater.Finish() == expected) << c.what << ", pieces up to " << largest;
    }
    EXPECT_TRUE(InflateRaw(deflated, static_cast<std::uint32_t>(c.data.size())) == c.data)
        << c.what;
  }
  // Even no input gives a stream: 03 00 is one final block with fixed codes, holding only its end
  // mark. The length 2 keeps the zero byte in the string.
  EXPECT_EQ(DeflateRaw(""), std::string("\x03\x00", 2));
}

}  // namespace
}  // namespace lintwick::compression
