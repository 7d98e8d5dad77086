// Books cut short or swollen: opening and extracting them ends with one of the reader's
// messages, never a crash, and writes nothing outside the source folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "epub/extraction/extract_manifest.h"
#include "epub/open_epub.h"
#include "tests/support/epub_builder.h"
#include "tests/support/temp_folder.h"

namespace lintwick::epub {
namespace {

using test::EpubBuilder;
using test::Item;
using test::PackageXml;
using test::TempFolder;
using test::WriteFile;
namespace zip = test::zip;
namespace fs = std::filesystem;

// Tries every length from 0 to one byte short of the whole book. A cut that still opens and
// extracts is accepted; what is not accepted is a message outside the expected set.
TEST(HostileBooks, CutAtEveryOffset) {
  EpubBuilder builder(
      "OEBPS/content.opf",
      PackageXml("<dc:title>Cut</dc:title>", Item("a", "Text/a.xhtml") + Item("b", "b.css")));
  // 3000 equal bytes deflate to very few, which keeps the archive short and the number of rounds
  // low.
  builder.Add("OEBPS/Text/a.xhtml", std::string(3000, 'a'), zip::kDeflated);
  builder.Add("OEBPS/b.css", "p{}");
  const std::string whole = builder.Bytes();
  const std::set<std::string> expected = {
      "Invalid ePUB file or cannot access it", "Error reading zip file",
      "Invalid Zip Central Header signature",  "Invalid Zip Local Header signature",
      "The specified file was not found",
  };
  TempFolder folder;
  for (std::size_t length = 0; length < whole.size(); ++length) {
    WriteFile(folder.Path("book.epub"), whole.substr(0, length));
    // A new book for each length, so that nothing read from a longer or shorter cut remains.
    Book book;
    try {
      OpenEpub(book, folder.Path("book.epub"));
      NoProgress progress;
      ExtractManifestFiles(book, folder.Path("src/"), progress);
    } catch (const std::exception& error) {
      EXPECT_TRUE(expected.contains(error.what())) << length << ": " << error.what();
    }
  }
  // The folder is shared by all lengths, so one look at the end covers every round. Only its top
  // level is listed, where nothing but the book and the source folder may appear.
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    const std::string name = platform::Utf8FromPath(entry.path().filename());
    EXPECT_TRUE(name == "book.epub" || name == "src") << name;
  }
}

TEST(HostileBooks, DocumentsBeyond256MiBAreRefused) {
  // 257 MiB, or 269484032 bytes, so each document is just over the limit. Its size still fits the
  // 32-bit fields set below.
  const std::string huge(257u << 20, ' ');
  struct Case {
    const char* what;
    bool in_container;
    const char* message;
  };
  const Case cases[] = {
      {"container", true, "container.xml corrupted or not found in the ePUB file"},
      {"package", false, "Package Document corrupted or not found in the ePUB file"},
  };
  for (const auto& c : cases) {
    zip::ZipBuilder builder;
    builder.Add("mimetype", "application/epub+zip");
    // Compressed at the fastest level here, then marked deflated.
    const auto add_deflated = [&](const std::string& name, const std::string& content) {
      zip::Entry& entry = builder.Add(name, zip::RawDeflate(content, 1), 99);
      entry.local.method = entry.central.method = zip::kDeflated;
      // The builder was handed compressed bytes, so the real size has to be put into both headers.
      entry.local.uncompressed_size = entry.central.uncompressed_size =
          static_cast<std::uint32_t>(content.size());
    };
    add_deflated("META-INF/container.xml",
                 c.in_container ? "<container>" + huge : test::ContainerXml("p.opf"));
    // Too large in both cases. With a sound container reading gets as far as this document; with
    // the huge one it has to stop earlier, as the message shows.
    add_deflated("p.opf", "<package>" + huge);
    TempFolder folder;
    WriteFile(folder.Path("book.epub"), builder.Bytes());
    Book book;
    try {
      OpenEpub(book, folder.Path("book.epub"));
      ADD_FAILURE() << c.what << " was read";
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), c.message) << c.what;
    }
  }
}

}  // namespace
}  // namespace lintwick::epub
