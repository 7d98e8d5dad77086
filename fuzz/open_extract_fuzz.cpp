// Arbitrary bytes as an EPUB: open it, and when that works, extract it into a fresh folder.
// Everything written must stay inside that folder.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "epub/extraction/extract_manifest.h"
#include "epub/open_epub.h"

namespace {

const std::filesystem::path& WorkFolder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() /
                ("lintwick-fuzz-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path book_path = WorkFolder() / "book.epub";
  const std::filesystem::path source = WorkFolder() / "out" / "source";
  std::filesystem::remove_all(WorkFolder() / "out");
  {
    std::ofstream book(book_path, std::ios::binary | std::ios::trunc);
    book.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  lintwick::epub::Book book;
  try {
    lintwick::epub::OpenEpub(book, book_path.string());
    lintwick::epub::NoProgress progress;
    lintwick::epub::ExtractManifestFiles(book, source.string() + "/", progress);
  } catch (const std::exception&) {
  }
  // Nothing may appear beside the source folder, nor beside the folder holding it.
  for (const auto& folder : {WorkFolder(), WorkFolder() / "out"}) {
    if (!std::filesystem::exists(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const auto& path = entry.path();
      if (path != source && path != book_path && path != WorkFolder() / "out") __builtin_trap();
    }
  }
  return 0;
}
