// The built-in template as the program carries it: packed by our codec, every entry exactly as
// the codec writes it, so that it can only come out of a build with the reference zlib.
#include "project/builtin_template.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>

#include "archive/QFichMag.h"
#include "archive/QFichMagZip.h"
#include "compression/raw_deflate.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/zip_builder.h"

namespace lintwick::project {
namespace {

using compression::DeflateRaw;
using archive::TLocalFile;
using archive::TQFichMag;
using archive::TZipFile;

TZipFile LoadBuiltin() {
  std::istringstream stream{std::string(BuiltinTemplate())};
  TZipFile archive;
  archive.LoadFromStream(stream);
  return archive;
}

TEST(BuiltinTemplate, EveryEntryRecompressesToItsStoredBytes) {
  const TZipFile archive = LoadBuiltin();
  ASSERT_EQ(archive.Count(), 64);
  for (std::int32_t i = 0; i < archive.Count(); ++i) {
    const TLocalFile& local = archive.LocalFiles()[i];
    EXPECT_EQ(DeflateRaw(archive.GetUncompressed(i)), local.data) << local.name;
    EXPECT_EQ(local.version_needed, 20) << local.name;
    EXPECT_EQ(local.flags, 0) << local.name;
    EXPECT_EQ(local.method, 8) << local.name;
    EXPECT_EQ(local.time, archive.LocalFiles()[0].time) << local.name;
    EXPECT_EQ(local.date, archive.LocalFiles()[0].date) << local.name;
    EXPECT_EQ(archive.FileHeaders()[i].external_attributes, 0u) << local.name;
  }
}

// Deflate output is what makes the template's bytes: a zlib that compresses differently (a
// fork tuned for speed, say) would write other archives than Weftpress's own writer.
TEST(BuiltinTemplate, TheZlibInUseDeflatesAsTheReferenceDoes) {
  std::string text;
  for (int i = 0; i < 4000; ++i) {
    text += "<item id=\"i" + std::to_string(i * 7919 % 1000) + "\" href=\"Text/ch" +
            std::to_string(i % 97) + ".xhtml\"/>\r\n";
  }
  const std::string deflated = DeflateRaw(text);
  EXPECT_EQ(deflated.size(), 13410u) << "zlib " << zlibVersion();
  EXPECT_EQ(test::zip::Crc32(deflated), 0xE6268CACu) << "zlib " << zlibVersion();
}

// Every entry's name and bytes, one after another in the order saved, each name followed by a
// line break: their size and CRC-32 as Python's zipfile reads the built-in template, its names
// ordered without regard to case.
constexpr std::size_t kEntriesSize = 73211;
constexpr std::uint32_t kEntriesCrc = 0x64876e02u;
// The size and CRC-32 of the built-in template saved again, its entries' time the fixed clock's:
// the archive that unzip -t passes and whose entries Python's zipfile reads as the template's.
constexpr std::size_t kSavedSize = 26002;
constexpr std::uint32_t kSavedCrc = 0xb5587cd7u;

TEST(BuiltinTemplate, StoreRoundTripKeepsEveryNameAndByteInSortedOrder) {
  const TZipFile archive = LoadBuiltin();
  TQFichMag store;
  store.LoadFromZip(archive);
  const std::unique_ptr<TZipFile> saved = store.SaveToZip();
  ASSERT_EQ(saved->Count(), 64);
  std::string entries;
  for (std::int32_t i = 0; i < saved->Count(); ++i) {
    entries += saved->GetName(i) + "\n" + saved->GetUncompressed(i);
  }
  EXPECT_EQ(entries.size(), kEntriesSize);
  EXPECT_EQ(test::zip::Crc32(entries), kEntriesCrc);
  const std::vector<std::string> first = {"btnbar.txt", "complogo.bmp", "ctxmenu.txt",
                                          "datamisc\\Button0"};
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(saved->GetName(i), first[i]);
  EXPECT_TRUE(saved->Comment().empty());
}

// Keeping the built-in template's deflated bytes changes no byte of what is saved: the same
// archive as deflating every entry again; an entry replaced in the store is deflated anew.
TEST(BuiltinTemplate, KeptDeflatedBytesSaveExactlyAsDeflatingAgain) {
  const TZipFile archive = LoadBuiltin();
  const test::FixedClock clock({2026, 3, 4, 5, 6, 8});
  TQFichMag kept(clock);
  kept.LoadFromOwnZip(archive);
  TQFichMag deflated_again(clock);
  deflated_again.LoadFromZip(archive);
  const auto saved_bytes = [](const TQFichMag& store) {
    std::ostringstream bytes;
    store.SaveToZip()->SaveToStream(bytes);
    return bytes.str();
  };
  const std::string saved_kept = saved_bytes(kept);
  EXPECT_EQ(saved_kept.size(), kSavedSize);
  EXPECT_EQ(test::zip::Crc32(saved_kept), kSavedCrc);
  EXPECT_TRUE(saved_kept == saved_bytes(deflated_again));

  std::istringstream replacement("<wftoc/>");
  kept.AddEntry("toc.xml", &replacement);
  const std::unique_ptr<TZipFile> saved = kept.SaveToZip();
  bool found = false;
  for (std::int32_t i = 0; i < saved->Count(); ++i) {
    if (saved->GetName(i) != "toc.xml") continue;
    found = true;
    EXPECT_EQ(saved->GetUncompressed(i), "<wftoc/>");
    EXPECT_EQ(saved->LocalFiles()[i].data, DeflateRaw("<wftoc/>"));
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace lintwick::project
