// Shows that TZipFile sizes no buffer from what headers declare: loading and reading entries
// whose sizes lie take memory in proportion to the bytes actually there; nor from a fixed step:
// deflating a few bytes into an entry takes a few bytes. operator new is replaced in this test
// program alone, to record the largest single allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>

#include "archive/QFichMagZip.h"
#include "compression/raw_deflate.h"
#include "tests/support/allocation_watch.h"
#include "tests/support/zip_builder.h"

namespace lintwick::archive {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

struct Lie {
  const char* what;
  std::string content;
  std::uint32_t compressed_size;
  std::uint32_t uncompressed_size;
};

TEST(TZipFileMemory, DeclaredSizesAllocateNothing) {
  const Lie lies[] = {
      {"compressed size near 4 GiB", "abc", 0xFFFFFFF0, 3},
      {"uncompressed size of 4 GiB", "abc", 0, 0xFFFFFFFF},
      {"4 MiB of zeros declared as 4 GiB", std::string(4 * kMiB, '\0'), 0, 0xFFFFFFFF},
  };
  for (const Lie& lie : lies) {
    SCOPED_TRACE(lie.what);
    test::zip::ZipBuilder builder;
    auto& entry = builder.Add("e", lie.content, test::zip::kDeflated);
    if (lie.compressed_size != 0) entry.local.compressed_size = lie.compressed_size;
    entry.local.uncompressed_size = lie.uncompressed_size;
    std::istringstream in(builder.Bytes());
    test::largest_allocation = 0;
    TZipFile zip;
    zip.LoadFromStream(in);
    ASSERT_EQ(zip.Count(), 1);
    try {
      zip.GetUncompressed(0);              // whatever the result, the memory it took counts
    } catch (const std::runtime_error&) {  // a CRC mismatch, or a size beyond the entry limit
    }
    EXPECT_LT(test::largest_allocation.load(), 2 * lie.content.size() + kMiB);
  }
}

// Inflating stops at the declared size, however far the data would go on.
TEST(TZipFileMemory, ABombDeclaringLittleUnpacksOnlyThat) {
  test::zip::ZipBuilder builder;
  builder.AddDeflatedZeros("e", 2200 * 1000 * 1000ull).local.uncompressed_size = 1024;
  std::istringstream in(builder.Bytes());
  TZipFile zip;
  zip.LoadFromStream(in);
  test::largest_allocation = 0;
  EXPECT_THROW(zip.GetUncompressed(0), EZipFileCRCError);
  EXPECT_LT(test::largest_allocation.load(), kMiB);
}

// A template may hold tens of thousands of entries, each deflated again when a project is
// written from it.
TEST(TZipFileMemory, DeflatingFewBytesTakesFewBytes) {
  const struct {
    const char* what;
    std::string value;
  } cases[] = {
      {"nothing", ""},
      {"one byte", "x"},
      {"a short text", std::string(100, 't') + "<node><title>end</title></node>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TZipFile zip;
    zip.AddFile("entry.txt", 0);
    EXPECT_LT(test::LargestAllocationOf([&] { zip.SetUncompressed(0, c.value); }), 1024u);
    EXPECT_LT(test::LargestAllocationOf([&] {
                compression::RawDeflater deflater;
                for (const char byte : c.value) deflater.Add(std::string_view(&byte, 1));
                deflater.Finish();
              }),
              1024u);
  }
}

}  // namespace
}  // namespace lintwick::archive
