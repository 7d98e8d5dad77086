// Arbitrary bytes as a project archive: loading never fails, every record keeps its lengths equal
// to its strings, every entry reads or fails with the codec's own errors, and the local records
// saved and loaded again come back unchanged.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "archive/QFichMagZip.h"

namespace {

using lintwick::archive::TZipFile;

void CheckLengths(const TZipFile& zip) {
  if (zip.LocalFiles().size() != zip.FileHeaders().size()) __builtin_trap();
  for (const auto& local : zip.LocalFiles()) {
    if (local.name_length != local.name.size() || local.extra_length != local.extra.size() ||
        local.compressed_size != local.data.size()) {
      __builtin_trap();
    }
  }
  for (const auto& header : zip.FileHeaders()) {
    if (header.name_length != header.name.size() || header.extra_length != header.extra.size() ||
        header.comment_length != header.comment.size()) {
      __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  TZipFile zip;
  zip.LoadFromStream(in);
  CheckLengths(zip);
  for (std::int32_t i = 0; i < zip.Count(); ++i) {
    zip.GetName(i);
    try {
      // Inflated output is the declared size, or empty when the data ended short of it.
      const std::string bytes = zip.GetUncompressed(i);
      const auto& local = zip.LocalFiles()[i];
      if (local.method != 0 && !bytes.empty() && bytes.size() != local.uncompressed_size) {
        __builtin_trap();
      }
    } catch (const std::runtime_error&) {
      // EZipFileCRCError or zlib's error: the reading rules' own failures.
    }
  }
  if (zip.Count() == 0) return 0;
  std::ostringstream out;
  zip.SaveToStream(out);
  std::istringstream saved(out.str());
  TZipFile reloaded;
  reloaded.LoadFromStream(saved);
  if (reloaded.LocalFiles() != zip.LocalFiles()) __builtin_trap();
  return 0;
}
