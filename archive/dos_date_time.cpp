/*
 * Packs a local date and time into the 32-bit MS-DOS form, the date in the upper half.
 */
#include "archive/dos_date_time.h"

namespace lintwick::archive {

std::uint32_t DosDateTime(const platform::LocalDateTime& when) {
  // Seven bits hold the years since 1980, so 2107 (127) is the last; other years give 0.
  if (when.year < 1980 || when.year > 2107) return 0;
  const auto time =
      static_cast<std::uint32_t>(when.hour * 2048 + when.minute * 32 + when.second / 2);
  const auto date =
      static_cast<std::uint32_t>((when.year - 1980) * 512 + when.month * 32 + when.day);
  return (date << 16) | (time & 0xFFFF);
}

}  // namespace lintwick::archive
