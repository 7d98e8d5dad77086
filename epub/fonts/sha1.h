// SHA-1 (FIPS 180-4), for the key of the IDPF font obfuscation; no other use, and none where
// collisions would matter.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lintwick::epub {

std::array<std::uint8_t, 20> Sha1(std::string_view data);

}  // namespace lintwick::epub
