// Shows that the reader sizes no buffer from what headers declare and that streaming takes no
// more memory for a larger entry. operator new is replaced in this test program alone, to
// record the largest single allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "epub/zip/epub_archive.h"
#include "platform/platform.h"
#include "tests/support/allocation_watch.h"
#include "tests/support/collected_output.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_builder.h"

namespace lintwick::epub {
namespace {

using test::zip::kDeflated;
using test::zip::kStored;
using test::zip::ZipBuilder;

constexpr std::size_t kMiB = 1024 * 1024;

class EpubArchiveMemoryTest : public ::testing::Test {
 protected:
  void OpenArchive(const ZipBuilder& zip) {
    const std::string path = folder_.Path("book.epub");
    test::WriteFile(path, zip.Bytes());
    archive_.Open(path);
  }

  // The entry read into an output that keeps nothing: what is allocated is the reader's.
  // Returns how many bytes it was given.
  std::uint64_t ReadIntoOutput(const std::string& name) {
    test::CountedOutput out;
    archive_.ReadInto(name, out);
    return out.size;
  }

  test::TempFolder folder_;
  EpubArchive archive_;
};

TEST_F(EpubArchiveMemoryTest, DeclaredSizesTakeNoMemory) {
  ZipBuilder zip;
  for (const auto method : {kStored, kDeflated}) {
    test::zip::Entry& entry = zip.Add(method == kStored ? "stored" : "deflated", "tiny", method);
    entry.local.uncompressed_size = entry.central.uncompressed_size = 0xfffffff0;
  }
  OpenArchive(zip);
  for (const char* name : {"stored", "deflated"}) {
    SCOPED_TRACE(name);
    EXPECT_LT(test::LargestAllocationOf([&] { EXPECT_EQ(archive_.Read(name), "tiny"); }), kMiB);
    EXPECT_LT(test::LargestAllocationOf([&] { ReadIntoOutput(name); }), kMiB);
  }
}

TEST_F(EpubArchiveMemoryTest, ReadIntoStreamsLargeEntriesInPieces) {
  ZipBuilder zip;
  std::string content(40'000'000, '\0');
  for (std::size_t i = 0; i < content.size(); i += 4096) content[i] = static_cast<char>(i >> 12);
  zip.Add("stored", content);
  zip.Add("deflated", content, kDeflated);
  OpenArchive(zip);
  content = std::string();
  for (const char* name : {"stored", "deflated"}) {
    SCOPED_TRACE(name);
    std::uint64_t size = 0;
    EXPECT_LT(test::LargestAllocationOf([&] { size = ReadIntoOutput(name); }), 2 * kMiB);
    EXPECT_EQ(size, 40'000'000u);
  }
}

TEST_F(EpubArchiveMemoryTest, ReadTakesNoMoreThanItsLimit) {
  ZipBuilder zip;
  zip.Add("bomb", std::string(60'000'000, 'a'), kDeflated);
  OpenArchive(zip);
  const std::size_t largest = test::LargestAllocationOf(
      [&] { EXPECT_THROW(archive_.Read("bomb", 3'000'000), EntryTooLarge); });
  EXPECT_LE(largest, 3'000'001u);  // the limit and the string's terminating null
}

}  // namespace
}  // namespace lintwick::epub
