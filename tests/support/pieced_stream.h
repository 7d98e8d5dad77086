// A stream of any length that is never held whole: pieces of text, each repeated a number of
// times, given out one repetition at a time. For inputs of the size of a limit, which would take
// seconds to build as strings under the sanitizers.
#pragma once

#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

namespace lintwick::test {

struct Piece {
  std::string text;
  std::uint64_t repeat = 1;
};

class PiecedStreamBuf : public std::streambuf {
 public:
  explicit PiecedStreamBuf(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {}

 protected:
  int_type underflow() override {
    while (piece_ < pieces_.size() &&
           (given_ == pieces_[piece_].repeat || pieces_[piece_].text.empty())) {
      ++piece_;
      given_ = 0;
    }
    if (piece_ == pieces_.size()) return traits_type::eof();
    std::string& text = pieces_[piece_].text;
    ++given_;
    setg(text.data(), text.data(), text.data() + text.size());
    return traits_type::to_int_type(*gptr());
  }

  // Only back to the start, as a reader that takes a whole stream does.
  pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                   std::ios_base::openmode) override {
    if (offset != 0 || direction != std::ios_base::beg) return pos_type(off_type(-1));
    piece_ = 0;
    given_ = 0;
    setg(nullptr, nullptr, nullptr);
    return pos_type(0);
  }
  pos_type seekpos(pos_type position, std::ios_base::openmode mode) override {
    return seekoff(off_type(position), std::ios_base::beg, mode);
  }

 private:
  std::vector<Piece> pieces_;
  std::size_t piece_ = 0;
  std::uint64_t given_ = 0;  // repetitions of the current piece
};

// `count` copies of `byte`.
inline std::vector<Piece> Repeated(char byte, std::uint64_t count) {
  constexpr std::uint64_t kBlock = 64 * 1024;
  return {{std::string(kBlock, byte), count / kBlock}, {std::string(count % kBlock, byte)}};
}

}  // namespace lintwick::test
