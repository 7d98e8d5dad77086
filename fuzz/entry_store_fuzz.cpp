// Arbitrary bytes as a template: whatever part of it loads into an entry store, the archive the
// store writes loads into a second store without error, and that store writes the same names and
// bytes in the same order.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "archive/QFichMag.h"

namespace {

using lintwick::archive::TQFichMag;
using lintwick::archive::TZipFile;

// What the store writes: its entries' names and bytes, in order; the archive's saved bytes.
std::vector<std::pair<std::string, std::string>> Written(const TQFichMag& store,
                                                         std::string& saved) {
  const auto zip = store.SaveToZip();
  std::ostringstream out;
  zip->SaveToStream(out);
  saved = out.str();
  std::vector<std::pair<std::string, std::string>> entries;
  for (std::int32_t i = 0; i < zip->Count(); ++i) {
    entries.emplace_back(zip->GetName(i), zip->GetUncompressed(i));
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  TZipFile template_archive;
  template_archive.LoadFromStream(in);
  TQFichMag store;
  try {
    store.LoadFromZip(template_archive);
  } catch (const std::runtime_error&) {
    // A CRC or decompression error keeps the entries before it: go on with those.
  }
  std::string saved;
  const auto written = Written(store, saved);

  std::istringstream saved_in(saved);
  TZipFile project;
  project.LoadFromStream(saved_in);
  TQFichMag reloaded;
  reloaded.LoadFromZip(project);
  std::string saved_again;
  if (Written(reloaded, saved_again) != written) __builtin_trap();
  return 0;
}
