#include "platform/posix/root_order.h"

namespace lintwick::platform {

namespace {

// Each ASCII character's place in the root collation at secondary strength: 0 for the controls
// it ignores, the same place for a letter's two cases. Punctuation and symbols come before
// digits, digits before letters.
constexpr unsigned char kRootOrder[128] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  2,  3,  4,  5,  0,  0,   //
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,   //
    6,  12, 16, 28, 38, 29, 27, 15, 17, 18, 24, 32, 9,  8,  14, 25,  //  !"#$%&'()*+,-./
    39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 11, 10, 33, 34, 35, 13,  // 0123456789:;<=>?
    23, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,  // @ABCDEFGHIJKLMNO
    64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 19, 26, 20, 31, 7,   // PQRSTUVWXYZ[\]^_
    30, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,  // `abcdefghijklmno
    64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 21, 36, 22, 37, 0,   // pqrstuvwxyz{|}~
};

}  // namespace

int CompareAsciiByRootOrder(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  for (;;) {
    while (i < a.size() && kRootOrder[static_cast<unsigned char>(a[i])] == 0) ++i;
    while (j < b.size() && kRootOrder[static_cast<unsigned char>(b[j])] == 0) ++j;
    if (i == a.size() || j == b.size()) return (i == a.size() ? 0 : 1) - (j == b.size() ? 0 : 1);
    const int difference =
        kRootOrder[static_cast<unsigned char>(a[i])] - kRootOrder[static_cast<unsigned char>(b[j])];
    if (difference != 0) return difference < 0 ? -1 : 1;
    ++i;
    ++j;
  }
}

}  // namespace lintwick::platform
