// TZipFile: the layout of the archives it writes, entry data in and out, CRC and index errors.
#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>

#include "archive/QFichMagZip.h"
#include "archive/dos_date_time.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_builder.h"

namespace lintwick::archive {
namespace {

using test::FixedClock;
using test::zip::PutU16;
using test::zip::PutU32;

// 2012-10-18 14:20:37 as DOS date and time.
constexpr std::uint16_t kDate = (2012 - 1980) * 512 + 10 * 32 + 18;
// Hours start at bit 11 and minutes at bit 5, and seconds are halved: 37 / 2 is 18, so the sum is
// 0x7292 and the odd second is lost.
constexpr std::uint16_t kTime = 14 * 2048 + 20 * 32 + 37 / 2;

// What a zlib stream at level 9 holds between its 2-byte header and 4-byte trailer.
std::string ZlibBody(std::string_view data) {
  // compress2 reads `length` as the room available and overwrites it with the size it really
  // wrote, while `out` keeps the larger size.
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  std::string out(length, '\0');
  EXPECT_EQ(
      compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 9),
      Z_OK);
  // Six bytes of wrapping come off the real length. Empty data makes an 8-byte zlib stream, which
  // leaves the 2 bytes of an empty deflate block.
  return out.substr(2, length - 6);
}

// Takes the archive by non-const reference because saving also records header offsets and the end
// record in the object, which several tests read afterwards. The stream starts empty, so those
// offsets are positions in the returned string.
std::string Saved(TZipFile& zip) {
  std::ostringstream out;
  zip.SaveToStream(out);
  return out.str();
}

std::unique_ptr<TZipFile> Loaded(const std::string& bytes) {
  auto zip = std::make_unique<TZipFile>();
  std::istringstream in(bytes);
  zip->LoadFromStream(in);
  return zip;
}

// What goes into one entry: the content before compression, and the attributes that end up in the
// central header's external attributes field.
struct Written {
  std::string name;
  std::string content;
  std::uint32_t attributes;
};

// Builds the whole archive a second time from plain field values and compares the bytes, so a
// change in field order, width or value shows up here.
TEST(TZipFileSave, WritesTheFixedLayoutByteForByte) {
  const Written entries[] = {{"a", "alpha alpha alpha alpha\r\n", 0},
                             {"datamisc\\b", "", 0x20},
                             {"c.bin", std::string("\0\x01\xFF\0", 4), 0}};
  // The clock's default moment has to be the one kDate and kTime encode. It is declared before the
  // archive that is given it, so it also outlives it.
  FixedClock clock;
  TZipFile zip(clock);
  for (const Written& entry : entries) {
    zip.AddFile(entry.name, entry.attributes);
    zip.SetUncompressed(zip.Count() - 1, entry.content);
  }

  std::string expected;
  std::vector<std::uint32_t> offsets;
  for (const Written& entry : entries) {
    // Taken before the header is appended, so it is the position of the signature, as the central
    // header must state it.
    offsets.push_back(static_cast<std::uint32_t>(expected.size()));
    const std::string data = ZlibBody(entry.content);
    // The 30 bytes of a local header: signature, version needed, flags, method 8 for deflate,
    // time, date, CRC, compressed and uncompressed size, name length and extra length. The CRC
    // covers the content, not the deflated bytes.
    PutU32(expected, 0x04034B50);
    PutU16(expected, 20);
    PutU16(expected, 0);
    PutU16(expected, 8);
    PutU16(expected, kTime);
    PutU16(expected, kDate);
    PutU32(expected, crc32(0, reinterpret_cast<const Bytef*>(entry.content.data()),
                           static_cast<uInt>(entry.content.size())));
    PutU32(expected, data.size());
    PutU32(expected, entry.content.size());
    PutU16(expected, entry.name.size());
    PutU16(expected, 0);
    expected += entry.name + data;
  }
  const std::size_t directory_offset = expected.size();
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    // Past the 4-byte signature, the remaining 26 of the 30 header bytes recur in the central
    // header in the same order. A copy is needed because `expected` grows while it is used.
    const std::string local = expected.substr(offsets[i] + 4, 26);
    PutU32(expected, 0x02014B50);
    PutU16(expected, 20);
    expected += local;  // version needed through extra field length, copied
    // Comment length, starting disk and internal attributes are all zero.
    PutU16(expected, 0);
    PutU16(expected, 0);
    PutU16(expected, 0);
    PutU32(expected, entries[i].attributes);
    PutU32(expected, offsets[i]);
    expected += entries[i].name;
  }
  // Measured before the end record is appended, because the directory's size leaves that record
  // out.
  const std::size_t directory_size = expected.size() - directory_offset;
  PutU32(expected, 0x06054B50);
  // Two disk numbers, then the entry count for this disk and for the whole archive, equal as there
  // is only one disk.
  PutU16(expected, 0);
  PutU16(expected, 0);
  PutU16(expected, 3);
  PutU16(expected, 3);
  PutU32(expected, directory_size);
  PutU32(expected, directory_offset);
  PutU16(expected, 0);

  EXPECT_EQ(Saved(zip), expected);
  // Saving leaves the computed positions in the object too, not just in the bytes.
  EXPECT_EQ(zip.FileHeaders()[2].local_header_offset, offsets[2]);
  EXPECT_EQ(zip.EndRecord().directory_offset, directory_offset);
  EXPECT_EQ(zip.EndRecord().total_entries, 3);
}

TEST(TZipFileSave, TwoEntriesSavedAloneLieWhereTheLayoutPutsThem) {
  TZipFile zip;
  zip.AddFile("a", 0);
  zip.SetUncompressed(0, "first");
  zip.AddFile("b", 0);
  zip.SetUncompressed(1, "second");
  const std::string saved = zip.SaveToString();
  const std::uint32_t size_of_a = zip.LocalFiles()[0].compressed_size;
  EXPECT_EQ(zip.FileHeaders()[0].local_header_offset, 0u);
  // 31 is the 30-byte local header plus the one-byte name.
  EXPECT_EQ(zip.FileHeaders()[1].local_header_offset, 31 + size_of_a);
  EXPECT_EQ(zip.EndRecord().directory_offset,
            31 + size_of_a + 31 + zip.LocalFiles()[1].compressed_size);
  EXPECT_EQ(zip.EndRecord().entries_on_disk, 2);
  EXPECT_EQ(zip.EndRecord().comment_length, 0);
  // Saving again, this time to a stream, must give the same bytes: the first save changes nothing
  // that a second one would write differently.
  EXPECT_EQ(saved, Saved(zip));
}

TEST(TZipFileSave, OffsetsAreAbsolutePositionsInTheStream) {
  TZipFile zip;
  zip.AddFile("a", 0);
  zip.SetUncompressed(0, "x");
  std::ostringstream out;
  // Seven bytes already in the stream push the first header to position 7, and every recorded
  // offset counts from the stream's start.
  out << "1234567";
  zip.SaveToStream(out);
  EXPECT_EQ(zip.FileHeaders()[0].local_header_offset, 7u);
  EXPECT_EQ(zip.EndRecord().directory_offset, 7u + 31 + zip.LocalFiles()[0].compressed_size);
  // The directory's size is its own, wherever it starts: one 46-byte header and the name "a";
  // the end record, its last 22 bytes, says where it starts in the stream and how long it is.
  EXPECT_EQ(zip.EndRecord().directory_size, 47u);
  const std::string saved = out.str();
  const std::size_t directory_at = saved.find("PK\x01\x02");
  ASSERT_EQ(saved.size(), directory_at + 47 + 22);
  std::string size_and_offset;
  PutU32(size_and_offset, 47);
  PutU32(size_and_offset, static_cast<std::uint32_t>(directory_at));
  // Twelve bytes into the end record, after the signature and four 2-byte fields, come the
  // directory's size and then its offset, 4 bytes each.
  EXPECT_EQ(saved.substr(directory_at + 47 + 12, 8), size_and_offset);
}

TEST(TZipFileSave, AStreamThatFailsIsAnError) {
  TZipFile zip;
  zip.AddFile("a", 0);
  // A stream without a buffer is in the bad state from the start, so nothing can be written to it.
  std::ostream broken(nullptr);
  try {
    zip.SaveToStream(broken);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Stream write error");
  }
}

TEST(TZipFileLoad, FilesThatCannotBeOpenedPassOnThePlatformError) {
  test::TempFolder folder;
  TZipFile zip;
  EXPECT_THROW(zip.LoadFromFile(folder.Path("missing.wfpx")), platform::OsError);
  // The folder itself exists but cannot be read as a file, and that must surface as the same kind
  // of error as a missing one.
  EXPECT_THROW(zip.LoadFromFile(platform::Utf8FromPath(folder.path())), platform::OsError);
}

TEST(TZipFileLoad, ReadsAFileThatAnotherReaderHasOpen) {
  test::TempFolder folder;
  const std::string path = folder.Path("template.wfpx");
  TZipFile saved;
  saved.AddFile("settings.xml", 0);
  test::WriteFile(path, saved.SaveToString());
  {
    // The inner block ends this reader's life before the file is opened exclusively below; held
    // any longer, it would stand in the way of that open.
    const auto other_reader = platform::HeldFile::Open(path, platform::Sharing::kReaders);
    TZipFile zip;
    zip.LoadFromFile(path);
    EXPECT_EQ(zip.Count(), 1);
  }
  // Opened without a sharing argument, the file admits no other reader while this variable lives,
  // so loading must fail.
  const auto exclusive = platform::HeldFile::Open(path);
  TZipFile zip;
  EXPECT_THROW(zip.LoadFromFile(path), platform::OsError);
}

// 768 bytes: every value occurs, NUL and 0xFF included, and each run of 256 repeats the one
// before, giving deflate matches as well as literals.
std::string EveryByteValue() {
  std::string bytes;
  for (int round = 0; round < 3; ++round) {
    for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
  }
  return bytes;
}

// A linear congruential generator with a fixed start, so the bytes are the same on every run.
// Unsigned arithmetic wraps as intended, and the top byte is used because the low bits of such a
// generator repeat after short periods.
std::string Scrambled(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245 + 12345;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

// The values run from nothing, over bytes that hardly compress, to 3 MiB of one letter that shrink
// to very little. Each is read back at once and again from the saved archive, which tells a fault
// in the data from one in the headers.
TEST(TZipFileData, ComesBackAsSetThroughTheObjectAndThroughSavedBytes) {
  const std::string values[] = {"",
                                std::string(5, '\0'),
                                EveryByteValue(),
                                "<?xml version=\"1.0\"?>\r\n<a/>",
                                Scrambled(200000),
                                std::string(3 * 1024 * 1024, 'z')};
  TZipFile zip;
  for (const std::string& value : values) {
    zip.AddFile("entry" + std::to_string(zip.Count()), 0);
    zip.SetUncompressed(zip.Count() - 1, value);
    EXPECT_EQ(zip.GetUncompressed(zip.Count() - 1), value);
  }
  const auto reloaded = Loaded(Saved(zip));
  ASSERT_EQ(reloaded->Count(), zip.Count());
  for (std::int32_t i = 0; i < zip.Count(); ++i) {
    EXPECT_EQ(reloaded->GetUncompressed(i), values[i]) << i;
    EXPECT_EQ(reloaded->GetName(i), zip.GetName(i));
  }
}

TEST(TZipFileData, AnEmptyValueIsTheTwoBytes0300) {
  TZipFile zip;
  zip.AddFile("empty", 0);
  zip.SetUncompressed(0, "");
  const TLocalFile& local = zip.LocalFiles()[0];
  // One final block with fixed codes holding only the end mark: a set final bit, the two type bits
  // and seven zero bits, ten bits padded to two bytes. The length is passed because the second
  // byte is NUL.
  EXPECT_EQ(local.data, std::string("\x03\x00", 2));
  EXPECT_EQ(local.compressed_size, 2u);
  EXPECT_EQ(local.uncompressed_size, 0u);
  EXPECT_EQ(local.crc32, 0u);
  EXPECT_EQ(Loaded(Saved(zip))->GetUncompressed(0), "");
}

// Weftpress's own archives hold exactly the reference zlib's output; a zlib with another match
// finder (zlib-ng, for one) writes other bytes and fails here.
TEST(TZipFileData, DeflatesAsTheReferenceZlibAtLevel9) {
  std::string text;
  for (int i = 0; i < 300; ++i) {
    text += "<item id=\"i" + std::to_string(i) + "\" href=\"Text/chapter" +
            std::to_string(i * 7 % 13) + ".xhtml\" media-type=\"application/xhtml+xml\"/>\r\n";
  }
  // Checks the input first: if the generated text ever changes, this fails before the compressed
  // size and CRC below become misleading.
  ASSERT_EQ(text.size(), 24259u);
  TZipFile zip;
  zip.AddFile("manifest", 0);
  zip.SetUncompressed(0, text);
  EXPECT_EQ(zip.LocalFiles()[0].compressed_size, 1172u);
  // This CRC is taken over the deflated bytes, not the text, so it pins the exact output and not
  // merely its length.
  EXPECT_EQ(test::zip::Crc32(zip.LocalFiles()[0].data), 0x69EF8A05u);
}

TEST(TZipFileData, AnAddedEntryWithoutDataIsEmptyAndCarriesTheAttributes) {
  TZipFile zip;
  // The explicit length keeps the NUL inside the name; a plain literal would end after "n".
  zip.AddFile(std::string("n\0m\xE9", 4), 0x81A40000);
  EXPECT_EQ(zip.GetName(0), std::string("n\0m\xE9", 4));
  EXPECT_EQ(zip.LocalFiles()[0].name_length, 4);
  EXPECT_EQ(zip.LocalFiles()[0].data, "");
  EXPECT_EQ(zip.FileHeaders()[0].external_attributes, 0x81A40000u);
  // No data at all is not even a valid deflate stream, yet such an entry reads as empty and raises
  // no error.
  EXPECT_EQ(zip.GetUncompressed(0), "");
}

TEST(TZipFileData, SettingDataStampsTheTimeOfThatMoment) {
  FixedClock clock({1999, 12, 31, 23, 59, 58});
  TZipFile zip(clock);
  zip.AddFile("a", 0);
  // Moving the clock between the two calls shows that the stamp comes from setting the data, not
  // from adding the entry.
  clock.Set({2025, 1, 2, 3, 4, 5});
  zip.SetUncompressed(0, "x");
  // 03:04:04 in two-second steps (3 << 11 | 4 << 5 | 5 / 2); 2025-01-02 (45 << 9 | 1 << 5 | 2).
  EXPECT_EQ(zip.LocalFiles()[0].time, 0x1882);
  EXPECT_EQ(zip.LocalFiles()[0].date, 0x5A22);
  EXPECT_EQ(zip.FileHeaders()[0].time, 0x1882);
  EXPECT_EQ(zip.FileHeaders()[0].date, 0x5A22);
}

TEST(TZipFileData, SettingALoadedEntryRewritesItsHeadersButKeepsAttributesAndName) {
  test::zip::ZipBuilder builder;
  auto& entry = builder.Add("old.txt", "stored text");
  // A well-formed extra field: a 2-byte id, a 2-byte length of 2 and two bytes of data, six in
  // all. The NUL in the length makes the explicit size necessary.
  const std::string extra("EX\x02\x00hi", 6);
  entry.local.extra = entry.central.extra = extra;
  entry.local.flags = entry.central.flags = 0x0800;
  entry.central.comment = "a comment";
  entry.central.external_attributes = 0x81A40000;
  entry.central.internal_attributes = 1;
  const auto zip = Loaded(builder.Bytes());
  // Replacing the data resets method, flags, comment and internal attributes to what a new entry
  // has, while the name, the extra field and the external attributes survive in the headers.
  zip->SetUncompressed(0, "new text");

  const TLocalFile& local = zip->LocalFiles()[0];
  const TFileHeader& header = zip->FileHeaders()[0];
  EXPECT_EQ(local.method, 8);
  EXPECT_EQ(local.flags, 0);
  EXPECT_EQ(local.extra, extra);
  EXPECT_EQ(local.extra_length, 6);
  EXPECT_EQ(header.extra, local.extra);
  EXPECT_EQ(header.name, "old.txt");
  EXPECT_EQ(header.comment, "");
  EXPECT_EQ(header.comment_length, 0);
  EXPECT_EQ(header.internal_attributes, 0);
  EXPECT_EQ(header.external_attributes, 0x81A40000u);
  EXPECT_EQ(header.version_made_by, 20);
  EXPECT_EQ(header.crc32, local.crc32);
  EXPECT_EQ(zip->GetUncompressed(0), "new text");
}

TEST(TZipFileData, ANameLongerThanItsLengthFieldIsRefused) {
  TZipFile zip;
  // The length field has 16 bits, so 65536 would wrap to 0. The count below shows that the refusal
  // comes before anything is appended, and 65535 is the longest name that fits.
  EXPECT_THROW(zip.AddFile(std::string(65536, 'n'), 0), std::length_error);
  EXPECT_EQ(zip.Count(), 0);
  zip.AddFile(std::string(65535, 'n'), 0);
  EXPECT_EQ(zip.LocalFiles()[0].name_length, 65535);
}

TEST(TZipFileIndex, OutsideTheEntriesIsAnErrorThatChangesNothing) {
  TZipFile zip;
  zip.AddFile("a", 0);
  zip.SetUncompressed(0, "a");
  // Saved here and compared at the end, so a rejected SetUncompressed that still touched the entry
  // would be noticed.
  const std::string before = Saved(zip);
  // Below the range, the first index past the single entry, and one far beyond it.
  for (const std::int32_t index : {-1, 1, 1000}) {
    // ADD_FAILURE does not return, so one operation that wrongly succeeds does not keep the others
    // from being tried.
    const auto expect_range_error = [&](const auto& operation) {
      try {
        operation();
        ADD_FAILURE() << "no error for index " << index;
      } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Index out of range.");
      }
    };
    expect_range_error([&] { zip.GetUncompressed(index); });
    expect_range_error([&] { zip.SetUncompressed(index, "b"); });
    expect_range_error([&] { zip.GetName(index); });
  }
  EXPECT_EQ(Saved(zip), before);
}

TEST(TZipFileCrc, AChangedByteOfTheStoredCrcNamesTheEntry) {
  TZipFile zip;
  zip.AddFile("a.txt", 0);
  zip.SetUncompressed(0, "first");
  zip.AddFile("\xE9t\xE9.txt", 0);  // Windows-1252
  zip.SetUncompressed(1, "second");
  for (int byte = 0; byte < 4; ++byte) {
    // Saving afresh gives each round undamaged bytes with a single byte to change, and also sets
    // the header offset used on the next line.
    std::string bytes = Saved(zip);
    // The CRC sits 14 bytes into the local header, after the 4-byte signature and five 2-byte
    // fields. Flipping one bit guarantees a different value.
    bytes[zip.FileHeaders()[1].local_header_offset + 14 + byte] ^= 0x10;
    const auto damaged = Loaded(bytes);
    EXPECT_EQ(damaged->GetUncompressed(0), "first");
    try {
      damaged->GetUncompressed(1);
      ADD_FAILURE() << "no error";
    } catch (const EZipFileCRCError& error) {
      // The name is stored as one byte per letter, but the message carries it in UTF-8, where each
      // 0xE9 becomes two bytes.
      EXPECT_STREQ(error.what(), "CRC Error in \"\u00E9t\u00E9.txt\"");
    }
  }
}

TEST(TZipFileCrc, OnlyTheLocalHeaderCounts) {
  test::zip::ZipBuilder builder;
  // Both the CRC and the size in the central directory are made wrong, and reading still succeeds
  // because neither is consulted.
  builder.Add("a", "text", test::zip::kDeflated).central.crc32 = 1;
  builder.entry(0).central.uncompressed_size = 99;
  EXPECT_EQ(Loaded(builder.Bytes())->GetUncompressed(0), "text");
}

// Entries built by hand: the local header's method, CRC and uncompressed size against its data.
struct ReadCase {
  const char* what;
  std::uint16_t method;
  std::string content;  // compressed with the method
  std::uint32_t crc32;  // as the header says
  std::uint32_t size;   // uncompressed size as the header says
  // An empty string here is a successful read of nothing, which differs from nullptr.
  const char* result;   // nullptr: a CRC error
};

std::uint32_t Crc(std::string_view bytes) {
  return test::zip::Crc32(bytes);
}

TEST(TZipFileRead, FollowsTheLocalHeader) {
  // With a declared size of 4, only "pack" is inflated and its CRC is the one that counts. With 7,
  // the 6 bytes there fall short and the result becomes empty; the CRC of nothing is 0, so the
  // header's CRC decides between an error and an accepted empty result.
  const ReadCase cases[] = {
      {"stored", 0, "plain", Crc("plain"), 5, "plain"},
      {"stored, size ignored", 0, "plain", Crc("plain"), 99, "plain"},
      {"stored, wrong CRC", 0, "plain", Crc("plain") ^ 1, 5, nullptr},
      {"deflated", 8, "packed", Crc("packed"), 6, "packed"},
      {"size smaller than the data: the rest is not read", 8, "packed", Crc("pack"), 4, "pack"},
      {"size larger than the data: empty result", 8, "packed", Crc("packed"), 7, nullptr},
      {"size larger, CRC 0: empty result accepted", 8, "packed", 0, 7, ""},
      {"any other method is inflated", 12, "packed", Crc("packed"), 6, "packed"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::zip::ZipBuilder builder;
    auto& entry = builder.Add("e", "");
    // Only method 0 keeps the content as it is. Method 12 gets deflate data too, which is how the
    // last case shows that the reader inflates whatever is not stored.
    entry.data = c.method == 0 ? c.content : test::zip::RawDeflate(c.content);
    entry.local.method = c.method;
    entry.local.crc32 = c.crc32;
    // Stays truthful in every case, since loading relies on it to take the entry's data and find
    // the next record.
    entry.local.compressed_size = static_cast<std::uint32_t>(entry.data.size());
    entry.local.uncompressed_size = c.size;
    const auto zip = Loaded(builder.Bytes());
    ASSERT_EQ(zip->Count(), 1);
    if (c.result == nullptr) {
      EXPECT_THROW(zip->GetUncompressed(0), EZipFileCRCError);
    } else {
      EXPECT_EQ(zip->GetUncompressed(0), c.result);
    }
  }
}

TEST(TZipFileRead, CorruptDeflateDataIsZlibsError) {
  test::zip::ZipBuilder builder;
  auto& entry = builder.Add("e", "");
  // The lowest bit marks the final block and the next two give type 3, so inflating fails at the
  // very first byte.
  entry.data = "\xFF\xFF\xFF\xFF";  // block type 3 does not exist
  entry.local.method = 8;
  entry.local.compressed_size = 4;
  entry.local.uncompressed_size = 10;
  const auto zip = Loaded(builder.Bytes());
  try {
    zip->GetUncompressed(0);
    FAIL() << "no error";
  } catch (const EZipFileCRCError&) {
    FAIL() << "a CRC error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "data error");
  }
}

struct DosCase {
  platform::LocalDateTime when;
  std::uint32_t expected;
};

// Seven bits hold the year counted from 1980, so 2107 is the last that fits: 127, 12 and 31 pack
// to 0xFF9F, and 23:59:59 to 0xBF7D with the seconds as 29. Moments outside 1980 to 2107 give 0,
// which no valid date can produce because month and day start at 1.
TEST(DosDateTime, PacksTheDateHighAndTheTimeLowInTwoSecondSteps) {
  const DosCase cases[] = {
      {{2012, 10, 18, 14, 20, 37}, (std::uint32_t{kDate} << 16) | kTime},
      {{1980, 1, 1, 0, 0, 0}, 0x00210000},
      {{1980, 1, 1, 0, 0, 1}, 0x00210000},
      {{2107, 12, 31, 23, 59, 59}, 0xFF9FBF7D},
      {{1979, 12, 31, 23, 59, 59}, 0},
      {{2108, 1, 1, 0, 0, 0}, 0},
      {{0, 0, 0, 0, 0, 0}, 0},
  };
  for (const DosCase& c : cases) {
    EXPECT_EQ(DosDateTime(c.when), c.expected) << c.when.year << "-" << c.when.month;
  }
}

}  // namespace
}  // namespace lintwick::archive
