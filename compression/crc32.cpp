#include "compression/crc32.h"

#ifdef LINTWICK_HAVE_LIBDEFLATE
#include <libdeflate.h>
#else
#include <zlib.h>
#endif

namespace lintwick::compression {

std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes) {
#ifdef LINTWICK_HAVE_LIBDEFLATE
  // Several times faster than zlib's on the large stored images of a book.
  return libdeflate_crc32(crc, bytes.data(), bytes.size());
#else
  return static_cast<std::uint32_t>(
      crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
#endif
}

}  // namespace lintwick::compression
