// TZipFile::LoadFromStream on unusual and damaged input: where it finds the first entry, what a
// stream cut short leaves, and how it treats headers that do not follow one another.
#include <gtest/gtest.h>

#include <sstream>

#include "archive/QFichMagZip.h"
#include "tests/support/zip_builder.h"

namespace lintwick::archive {
namespace {

using test::zip::kCentralSignature;
using test::zip::kDeflated;
using test::zip::kEndSignature;
using test::zip::ZipBuilder;

std::unique_ptr<TZipFile> Loaded(const std::string& bytes) {
  auto zip = std::make_unique<TZipFile>();
  std::istringstream in(bytes);
  zip->LoadFromStream(in);
  return zip;
}

const std::vector<std::string>& LayoutNames() {
  static const std::vector<std::string> names = {"settings.xml", "syspages\\search.htm",
                                                 "datamisc\\Button0"};
  return names;
}

ZipBuilder ThreeEntries() {
  ZipBuilder builder;
  builder.Add(LayoutNames()[0], "<settings>" + std::string(300, 's') + "</settings>", kDeflated);
  builder.Add(LayoutNames()[1], "<html>search</html>");
  builder.Add(LayoutNames()[2], std::string(1000, '\x07'), kDeflated).central.comment = "c";
  builder.end().comment = "archive comment";
  return builder;
}

// The invariant every load keeps, whatever the input.
void ExpectLengthsMatchStrings(const TZipFile& zip) {
  ASSERT_EQ(zip.LocalFiles().size(), zip.FileHeaders().size());
  for (const TLocalFile& local : zip.LocalFiles()) {
    EXPECT_EQ(local.name_length, local.name.size());
    EXPECT_EQ(local.extra_length, local.extra.size());
    EXPECT_EQ(local.compressed_size, local.data.size());
  }
  for (const TFileHeader& header : zip.FileHeaders()) {
    EXPECT_EQ(header.name_length, header.name.size());
    EXPECT_EQ(header.extra_length, header.extra.size());
    EXPECT_EQ(header.comment_length, header.comment.size());
  }
}

TEST(TZipFileLoad, ReadsEveryRecordOfAnArchive) {
  const auto zip = Loaded(ThreeEntries().Bytes());
  ASSERT_EQ(zip->Count(), 3);
  EXPECT_EQ(zip->GetName(1), "syspages\\search.htm");
  EXPECT_EQ(zip->GetUncompressed(1), "<html>search</html>");
  EXPECT_EQ(zip->GetUncompressed(2), std::string(1000, '\x07'));
  EXPECT_EQ(zip->FileHeaders()[2].comment, "c");
  EXPECT_EQ(zip->FileHeaders()[2].signature, kCentralSignature);
  EXPECT_EQ(zip->EndRecord().total_entries, 3);
  EXPECT_EQ(zip->Comment(), "archive comment");
}

TEST(TZipFileLoad, StartsAtTheStreamsPosition) {
  std::istringstream in("xy" + ThreeEntries().Bytes());
  in.seekg(2);
  TZipFile zip;
  zip.LoadFromStream(in);
  EXPECT_EQ(zip.Count(), 3);
}

TEST(TZipFileLoad, DataWithoutAnArchiveLoadsNothing) {
  ZipBuilder end_only;
  end_only.end().comment = "only a comment";
  const std::string inputs[] = {"",
                                "PK",
                                "PK\x03\x04",  // the last 4 bytes are never a signature
                                "Not a zip archive at all, just some text.",
                                std::string(4096, '\0'),
                                end_only.Bytes()};
  for (const std::string& input : inputs) {
    const auto zip = Loaded(input);
    EXPECT_EQ(zip->Count(), 0);
    EXPECT_EQ(zip->EndRecord().signature, 0u);
    EXPECT_EQ(zip->Comment(), "");
  }
}

// Where the records of ThreeEntries() start, for telling what a cut leaves: headers of 30 and
// 46 bytes, the names, the comment "c", and 21 and 15 bytes of deflate data from zlib's default
// level for the first and third entries.
constexpr std::size_t kLocalHeaderAt[] = {0, 63, 131};
constexpr std::size_t kCentralHeaderAt[] = {188, 246, 311};
constexpr std::size_t kEndRecordAt = 374;

TEST(TZipFileLoad, TheFixtureHasItsRecordsWhereTheTestsExpectThem) {
  const std::string archive = ThreeEntries().Bytes();
  for (const std::size_t at : kLocalHeaderAt) EXPECT_EQ(archive.substr(at, 4), "PK\x03\x04");
  for (const std::size_t at : kCentralHeaderAt) EXPECT_EQ(archive.substr(at, 4), "PK\x01\x02");
  EXPECT_EQ(archive.substr(kEndRecordAt, 4), "PK\x05\x06");
  EXPECT_EQ(archive.size(), kEndRecordAt + 22 + std::string("archive comment").size());
}

// Other bytes in front move every header: loading starts at the first local header that then
// lies a multiple of 4 bytes from the start (at 0, 63 and 131 without them).
TEST(TZipFileLoad, FindsTheFirstEntryOnlyAtAMultipleOf4Bytes) {
  const struct {
    std::size_t prefix;
    std::int32_t count;
    const char* first;
  } cases[] = {
      {0, 3, "settings.xml"},  {1, 2, "syspages\\search.htm"},  {2, 0, ""}, {3, 0, ""},
      {4, 3, "settings.xml"},  {5, 2, "syspages\\search.htm"},  {6, 0, ""}, {7, 0, ""},
      {12, 3, "settings.xml"}, {13, 2, "syspages\\search.htm"},
  };
  const std::string archive = ThreeEntries().Bytes();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.prefix) + " bytes in front");
    const auto zip = Loaded(std::string(c.prefix, 'x') + archive);
    ASSERT_EQ(zip->Count(), c.count);
    if (c.count > 0) {
      EXPECT_EQ(zip->GetName(0), c.first);
    }
  }
}

TEST(TZipFileLoad, AStreamCutAtAnyOffsetKeepsWhatWasRead) {
  const std::string archive = ThreeEntries().Bytes();
  const auto whole = Loaded(archive);
  for (std::size_t cut = 0; cut < archive.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const auto zip = Loaded(archive.substr(0, cut));
    ExpectLengthsMatchStrings(*zip);
    // An entry counts once its signature has arrived; a stream of only the first signature is
    // one whose end the scan reached.
    std::int32_t expected = 0;
    for (const std::size_t at : kLocalHeaderAt) expected += cut >= at + 4 ? 1 : 0;
    if (cut <= 4) expected = 0;
    ASSERT_EQ(zip->Count(), expected);
    for (std::int32_t i = 0; i < expected; ++i) {
      const std::string& data = zip->LocalFiles()[i].data;
      EXPECT_EQ(data, whole->LocalFiles()[i].data.substr(0, data.size()));
      if (data.size() == whole->LocalFiles()[i].data.size()) {
        EXPECT_EQ(zip->GetUncompressed(i), whole->GetUncompressed(i));
      }
    }
    for (std::size_t k = 0; k < std::size(kCentralHeaderAt); ++k) {
      EXPECT_EQ(zip->FileHeaders().size() > k && zip->FileHeaders()[k].signature != 0,
                cut >= kCentralHeaderAt[k] + 4);
    }
    const bool end_arrived = cut >= kEndRecordAt + 4;
    EXPECT_EQ(zip->EndRecord().signature, end_arrived ? kEndSignature : 0u);
    if (end_arrived) {
      EXPECT_EQ(zip->Comment(), whole->Comment().substr(0, zip->Comment().size()));
    }
  }
}

TEST(TZipFileLoad, ADeclaredSizeBeyondTheStreamTakesWhatIsThere) {
  ZipBuilder builder;
  builder.Add("a", "abcdef");
  std::string bytes = builder.Bytes();
  bytes.resize(30 + 1 + 3);  // header, name, 3 bytes of data
  const struct {
    std::size_t offset;
    std::string value;
  } lies[] = {
      {18, "\xFF\xFF\xFF\xFF"}, {18, "\xF0\xFF\xFF\x7F"}, {26, "\xFF\xFF"}, {28, "\xFF\xFF"}};
  for (const auto& lie : lies) {
    std::string lying = bytes;
    lying.replace(lie.offset, lie.value.size(), lie.value);
    const auto zip = Loaded(lying);
    ASSERT_EQ(zip->Count(), 1);
    ExpectLengthsMatchStrings(*zip);
    EXPECT_LE(zip->LocalFiles()[0].name.size() + zip->LocalFiles()[0].extra.size() +
                  zip->LocalFiles()[0].data.size(),
              4u);
  }
}

TEST(TZipFileLoad, AWrongLocalSignatureEndsTheEntries) {
  ZipBuilder builder = ThreeEntries();
  builder.entry(1).local.signature = 0x04034B51;
  const auto zip = Loaded(builder.Bytes());
  EXPECT_EQ(zip->Count(), 1);
  EXPECT_EQ(zip->EndRecord().signature, 0u);
}

TEST(TZipFileLoad, AWrongCentralSignatureLeavesTheDirectoryAndEndRecordUnread) {
  ZipBuilder builder = ThreeEntries();
  builder.entry(0).central.signature = 0x02014B51;
  const auto zip = Loaded(builder.Bytes());
  EXPECT_EQ(zip->Count(), 3);
  EXPECT_EQ(zip->FileHeaders()[0].signature, 0u);
  EXPECT_EQ(zip->EndRecord().signature, 0u);
  EXPECT_EQ(zip->GetUncompressed(2), std::string(1000, '\x07'));
}

// Entries followed by other bytes and then an end record: after the entries, one 4-byte value
// beyond a non-directory value is tested for the end record.
TEST(TZipFileLoad, WithoutCentralDirectoryTheEndRecordIsFoundOnlyOneValueLater) {
  ZipBuilder entries;
  entries.Add("a", "a");
  std::string local = entries.Bytes();
  local.resize(local.find("PK\x01\x02"));
  ZipBuilder end_only;
  end_only.end().comment = "c";
  const std::string end = end_only.Bytes();
  EXPECT_EQ(Loaded(local + end)->EndRecord().signature, 0u);
  const auto zip = Loaded(local + "junk" + end);
  EXPECT_EQ(zip->EndRecord().signature, kEndSignature);
  EXPECT_EQ(zip->Comment(), "c");
  EXPECT_EQ(zip->Count(), 1);
}

TEST(TZipFileLoad, CentralHeadersBeyondTheEntriesAreDropped) {
  ZipBuilder builder = ThreeEntries();
  std::string bytes = builder.Bytes();
  // Repeat the directory's first header, then keep the end record after it.
  const std::string first_header =
      bytes.substr(kCentralHeaderAt[0], kCentralHeaderAt[1] - kCentralHeaderAt[0]);
  bytes.insert(kEndRecordAt, first_header + first_header);
  const auto zip = Loaded(bytes);
  EXPECT_EQ(zip->Count(), 3);
  EXPECT_EQ(zip->FileHeaders()[2].name, "datamisc\\Button0");
  EXPECT_EQ(zip->Comment(), "archive comment");
}

TEST(TZipFileLoad, AnEntryWithADataDescriptorLoadsEmptyAndEndsTheEntries) {
  ZipBuilder builder;
  builder.Add("streamed", "streamed data", kDeflated).WithDataDescriptor();
  builder.Add("next", "next");
  const auto zip = Loaded(builder.Bytes());
  ASSERT_EQ(zip->Count(), 1);
  EXPECT_EQ(zip->LocalFiles()[0].data, "");
  EXPECT_EQ(zip->GetUncompressed(0), "");
}

TEST(TZipFileLoad, GeneralPurposeFlagsAreNotInterpreted) {
  ZipBuilder builder;
  builder.Add("flagged", "not really encrypted", kDeflated).local.flags = 0x0001;
  EXPECT_EQ(Loaded(builder.Bytes())->GetUncompressed(0), "not really encrypted");
}

}  // namespace
}  // namespace lintwick::archive
