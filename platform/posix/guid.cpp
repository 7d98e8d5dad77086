// Fresh GUIDs as random (version 4) UUIDs from the kernel's random source, in the registry form
// that CoCreateGuid and StringFromGUID2 give on Windows.
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "platform/platform.h"

namespace lintwick::platform {

namespace {

std::array<std::uint8_t, 16> RandomBytes() {
  std::array<std::uint8_t, 16> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw OsError(errno);
    }
    filled += static_cast<std::size_t>(got);
  }
  return bytes;
}

class RandomGuidSource : public GuidSource {
 public:
  std::string NewGuid() override {
    std::array<std::uint8_t, 16> bytes = RandomBytes();
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string guid = "{";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (i == 4 || i == 6 || i == 8 || i == 10) guid += '-';
      guid += kDigits[bytes[i] >> 4];
      guid += kDigits[bytes[i] & 0x0F];
    }
    guid += '}';
    return guid;
  }
};

}  // namespace

GuidSource& SystemGuidSource() {
  static RandomGuidSource source;
  return source;
}

}  // namespace lintwick::platform
