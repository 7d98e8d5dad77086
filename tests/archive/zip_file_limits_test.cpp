// TZipFile against archives built to exhaust memory: entries that unpack beyond the entry limit,
// whatever size they declare, streams and files beyond the archive limit, and more entries than
// the end record can count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive/QFichMagZip.h"
#include "tests/support/pieced_stream.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_builder.h"

namespace lintwick::archive {
namespace {

using test::zip::ZipBuilder;

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kEntryLimit = 64 * kMiB;
constexpr std::uint64_t kArchiveLimit = 64 * kMiB;
const std::string kEntryTooLarge =
    "The entry \"settings.xml\" unpacks to more than 64 MiB, more than a project archive may hold";

std::unique_ptr<TZipFile> Loaded(const std::string& bytes) {
  auto zip = std::make_unique<TZipFile>();
  std::istringstream in(bytes);
  zip->LoadFromStream(in);
  return zip;
}

// "" when the entry reads, else the error's message.
std::string ReadOutcome(const TZipFile& zip) {
  try {
    const std::string bytes = zip.GetUncompressed(0);
    EXPECT_EQ(bytes.find_first_not_of('\0'), std::string::npos);
    return "";
  } catch (const std::exception& error) {
    return error.what();
  }
}

TEST(TZipFileLimits, AnEntryUnpacksUpToTheLimitWhateverItDeclares) {
  struct Case {
    const char* what;
    std::uint64_t zeros;     // what the data unpacks to
    std::uint32_t declared;  // 0: the honest size
    std::string outcome;
  };
  const Case cases[] = {
      {"honest, at the limit", kEntryLimit, 0, ""},
      {"honest, one byte beyond", kEntryLimit + 1, 0, kEntryTooLarge},
      {"honest, 2.2 GB", 2200 * 1000 * 1000ull, 0, kEntryTooLarge},
      {"small, declaring 4 GiB", 1000, 0xFFFFFFFF, kEntryTooLarge},
      // Inflating stops at the declared size: the stream cannot bring in more.
      {"2.2 GB, declaring 1 KB", 2200 * 1000 * 1000ull, 1024, "CRC Error in \"settings.xml\""},
  };
  for (const Case& c : cases) {
    ZipBuilder builder;
    auto& entry = builder.AddDeflatedZeros("settings.xml", c.zeros);
    if (c.declared != 0) entry.local.uncompressed_size = c.declared;
    EXPECT_EQ(ReadOutcome(*Loaded(builder.Bytes())), c.outcome) << c.what;
  }
}

TEST(TZipFileLimits, TheBoundOfAnEntryIsWhatItDeclaresOrHolds) {
  ZipBuilder builder;
  builder.Add("deflated", "abc", test::zip::kDeflated).local.uncompressed_size = 0xFFFFFFFF;
  builder.Add("stored", "abcd").local.uncompressed_size = 1;
  const std::unique_ptr<TZipFile> zip = Loaded(builder.Bytes());
  EXPECT_EQ(zip->UncompressedBound(0), 0xFFFFFFFFu);
  EXPECT_EQ(zip->UncompressedBound(1), 4u);
  EXPECT_THROW(zip->UncompressedBound(2), std::out_of_range);
}

TEST(TZipFileLimits, AnEntryBeyondTheLimitIsItsOwnKindOfError) {
  ZipBuilder builder;
  builder.AddDeflatedZeros("settings.xml", 1000).local.uncompressed_size = kEntryLimit + 1;
  EXPECT_THROW(Loaded(builder.Bytes())->GetUncompressed(0), EZipFileTooLarge);
}

// An archive of one stored entry named "e" whose data fills it to `size` bytes.
std::int32_t LoadedCount(std::uint64_t archive_size) {
  ZipBuilder builder;
  builder.Add("e", "");
  const std::string records = builder.Bytes();  // local header and name, central, end
  std::string head = records.substr(0, 31);
  const std::uint64_t data_size = archive_size - records.size();
  std::string compressed_size;
  test::zip::PutU32(compressed_size, data_size);
  head.replace(18, 4, compressed_size);
  std::vector<test::Piece> pieces = test::Repeated('x', data_size);
  pieces.insert(pieces.begin(), {head});
  pieces.push_back({records.substr(31)});
  test::PiecedStreamBuf archive(std::move(pieces));
  std::istream in(&archive);
  TZipFile zip;
  zip.LoadFromStream(in);
  return zip.Count();
}

TEST(TZipFileLimits, LoadingReadsUpToTheArchiveLimit) {
  EXPECT_EQ(LoadedCount(kArchiveLimit), 1);
  try {
    LoadedCount(kArchiveLimit + 1);
    ADD_FAILURE() << "no error";
  } catch (const EZipFileTooLarge& error) {
    EXPECT_STREQ(error.what(),
                 "The archive is larger than 64 MiB, more than a project archive may be");
  }
}

TEST(TZipFileLimits, AFileBeyondTheArchiveLimitIsRefusedNamingIt) {
  test::TempFolder folder;
  const std::string path = folder.Path("huge.wfpx");
  std::ofstream(path, std::ios::binary).put('P');
  std::filesystem::resize_file(path, kArchiveLimit + 1);  // sparse: nothing is written
  TZipFile zip;
  try {
    zip.LoadFromFile(path);
    ADD_FAILURE() << "no error";
  } catch (const EZipFileTooLarge& error) {
    EXPECT_EQ(std::string(error.what()), "The file \"" + path +
                                             "\" is larger than 64 MiB, more than a project "
                                             "archive may be");
  }
}

// Local headers of entries without name or data, one after another.
std::string EmptyEntries(int count) {
  ZipBuilder builder;
  builder.Add("", "");
  const std::string header = builder.Bytes().substr(0, 30);
  std::string entries;
  for (int i = 0; i < count; ++i) entries += header;
  return entries;
}

TEST(TZipFileLimits, EntriesUpToWhatTheEndRecordCounts) {
  EXPECT_EQ(Loaded(EmptyEntries(0xFFFF))->Count(), 0xFFFF);
  try {
    Loaded(EmptyEntries(0x10000));
    ADD_FAILURE() << "no error";
  } catch (const EZipFileTooLarge& error) {
    EXPECT_STREQ(error.what(),
                 "The archive holds more than 65535 entries, more than a zip archive can count");
  }
}

}  // namespace
}  // namespace lintwick::archive
