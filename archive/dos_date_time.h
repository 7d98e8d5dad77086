// The DOS date-time of zip headers.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace lintwick::archive {

// The date in the high 16 bits, the time (in 2-second steps) in the low 16 bits; 0 for a year
// outside 1980 to 2107, which the date cannot hold.
std::uint32_t DosDateTime(const platform::LocalDateTime& when);

}  // namespace lintwick::archive
