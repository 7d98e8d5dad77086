/*
 * Tests EpubArchive through files on disk: ZipBuilder describes an archive, a case changes its
 * fields or patches the finished bytes, WriteBook stores the result and the archive opens it by
 * path. Most expected failures are compared as texts through MessageOf, so the wording of the
 * reader's messages is itself under test. Damage to the directory or to the layout of the entries
 * is expected to fail in Open, damage inside one entry only when that entry is read. An open
 * archive keeps its file from other openers until it is closed, destroyed or opened on another
 * file, which the last tests check.
 */
#include "epub/zip/epub_archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "platform/platform.h"
#include "tests/support/collected_output.h"
#include "tests/support/system_codes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_builder.h"

namespace lintwick::epub {
namespace {

using test::TempFolder;
using test::zip::kDeflated;
using test::zip::kStored;
using test::zip::ZipBuilder;

// Stands for success in comparisons with MessageOf, so one EXPECT_EQ covers both cases that must
// work and cases that must fail.
constexpr const char* kNoFailure = "(no failure)";

// Runs the action and turns its outcome into text. Only exceptions derived from std::exception are
// caught; anything else leaves the function and fails the test. The result is a std::string, so
// comparing it with a literal compares characters, not pointers.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    return error.what();
  }
  return kNoFailure;
}

// The standard fixes the sequence of mt19937, so a seed gives the same bytes on every run and
// platform. The cast keeps the low eight bits of each number. Deflate finds nothing to shorten in
// such data, so the compressed form stays about as long as the content.
std::string RandomBytes(std::size_t size, unsigned seed = 1) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

// Text that deflates very well, of exactly the given size. Whole pieces are added until the size
// is reached and the surplus is cut off: for 500, twelve pieces of 42 bytes make 504 and the last
// 4 go.
std::string RepeatedText(std::size_t size) {
  std::string text;
  while (text.size() < size) text += "<p>It was a bright cold day in April.</p>\n";
  text.resize(size);
  return text;
}

// Reads a little-endian number whatever the byte order of the machine, starting from the highest
// byte. The cast to unsigned char matters: where char is signed, a byte such as 0xff would
// otherwise be extended to a negative number and overwrite the bits already collected. The caller
// must keep offset + 3 inside the string.
std::uint32_t LoadU32(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

// The inverse of LoadU32: lowest byte first, so 0x01020304 is written as 04 03 02 01. It
// overwrites four bytes that must already exist and never lengthens the string.
void PatchU32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

// The offset of the end record of an archive without a comment.
std::size_t EndRecordOffset(const std::string& bytes) {
  // The end record has 22 fixed bytes and the comment, if there is one, follows them. With a
  // comment the result would point too far back from the true end, into the comment or short of
  // the record's start.
  return bytes.size() - 22;
}

// A small book: one stored, one deflated and one more stored entry.
ZipBuilder SmallBook() {
  // The order matters to the failure cases, which address entries by index: 0 begins at offset 0,
  // 1 is the deflated one and 2 is the last before the directory.
  ZipBuilder zip;
  zip.Add("mimetype", "application/epub+zip");
  zip.Add("OEBPS/Text/ch1.xhtml", RepeatedText(500), kDeflated);
  zip.Add("OEBPS/style.css", "p { margin: 0 }");
  return zip;
}

// The names and contents that SmallBook writes, kept by hand, so a change to one must be made in
// the other. The list is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const std::vector<std::pair<std::string, std::string>>& SmallBookEntries() {
  static const std::vector<std::pair<std::string, std::string>> entries = {
      {"mimetype", "application/epub+zip"},
      {"OEBPS/Text/ch1.xhtml", RepeatedText(500)},
      {"OEBPS/style.css", "p { margin: 0 }"}};
  return entries;
}

class EpubArchiveTest : public ::testing::Test {
 protected:
  // Calls with the same name give the same path. A test that needs two books at once has to name
  // them differently.
  std::string WriteBook(const std::string& bytes, const std::string& name = "book.epub") {
    const std::string path = folder_.Path(name);
    test::WriteFile(path, bytes);
    return path;
  }

  // The entry's data as ReadInto hands it to an output.
  std::string ReadThroughOutput(const EpubArchive& archive, const std::string& name) {
    test::CollectedOutput out;
    archive.ReadInto(name, out);
    // A member of a local object is not moved by a plain return, so without std::move the
    // collected bytes, up to several megabytes here, would be copied.
    return std::move(out.bytes);
  }

  // Belongs to the fixture and so outlives the archives declared in a test's body: they have let
  // go of their files before the folder is destroyed.
  TempFolder folder_;
};

// --- Reading entries -------------------------------------------------------------------------

TEST_F(EpubArchiveTest, ReadsEntryDataStoredOrDeflatedWithOrWithoutDescriptor) {
  struct Case {
    const char* label;
    std::string content;
    std::uint16_t method;
    bool descriptor;
  };
  const Case cases[] = {
      {"empty stored", "", kStored, false},
      {"empty deflated", "", kDeflated, false},
      {"small stored", "hello", kStored, false},
      {"small deflated", "hello hello hello", kDeflated, false},
      {"stored with descriptor", "hello", kStored, true},
      {"deflated with descriptor", RepeatedText(3000), kDeflated, true},
      // Larger than the reader's pieces: several reads of input, several of output.
      {"large stored", RandomBytes(1'100'000), kStored, false},
      {"incompressible deflated", RandomBytes(1'100'000), kDeflated, false},
      {"highly compressed", RepeatedText(3'000'000), kDeflated, true},
  };
  // Each entry stands between two others. Reading "first" after "entry" goes backwards in the
  // file, so a read that relied on where the previous one had stopped would fail here.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ZipBuilder zip;
    zip.Add("first", "before");
    test::zip::Entry& entry = zip.Add("entry", c.content, c.method);
    if (c.descriptor) entry.WithDataDescriptor();
    zip.Add("last", "after");
    EpubArchive archive;
    archive.Open(WriteBook(zip.Bytes()));
    EXPECT_TRUE(archive.Contains("entry"));
    EXPECT_EQ(archive.Read("entry"), c.content);
    EXPECT_EQ(ReadThroughOutput(archive, "entry"), c.content);
    EXPECT_EQ(archive.Read("first"), "before");
    EXPECT_EQ(archive.Read("last"), "after");
  }
}

TEST_F(EpubArchiveTest, GivesTheLocalHeaderAsWritten) {
  ZipBuilder zip;
  test::zip::Entry& entry = zip.Add("OEBPS/content.opf", RepeatedText(700), kDeflated);
  entry.local.version_needed = 45;
  entry.local.time = 0x7d1c;
  entry.local.date = 0x4d21;
  // The length is given because the field contains a zero byte, at which a string made from the
  // bare literal would end. The 9 bytes are a two-byte id, the length 5 in two bytes, and 5 bytes
  // of data.
  entry.local.extra = std::string("\x55\x54\x05\x00\x03\x01\x02\x03\x04", 9);
  // A local name may differ from the central one; the reader reports what the header holds.
  entry.local.name = "OEBPS/CONTENT.OPF";
  EpubArchive archive;
  archive.Open(WriteBook(zip.Bytes()));
  LocalHeader header;
  // The entry is looked up by the directory's name, although the local header spells it in
  // capitals.
  EXPECT_EQ(archive.Read("OEBPS/content.opf", header), RepeatedText(700));
  EXPECT_EQ(header.version_needed, 45);
  EXPECT_EQ(header.flags, 0);
  EXPECT_EQ(header.method, kDeflated);
  EXPECT_EQ(header.time, 0x7d1c);
  EXPECT_EQ(header.date, 0x4d21);
  EXPECT_EQ(header.crc32, test::zip::Crc32(RepeatedText(700)));
  EXPECT_EQ(header.compressed_size, zip.entry(0).data.size());
  EXPECT_EQ(header.uncompressed_size, 700u);
  EXPECT_EQ(header.name, "OEBPS/CONTENT.OPF");
  EXPECT_EQ(header.extra, entry.local.extra);
}

TEST_F(EpubArchiveTest, LocalHeaderOfAnEntryWithDataDescriptorHasNoSizes) {
  ZipBuilder zip;
  zip.Add("META-INF/container.xml", RepeatedText(300), kDeflated).WithDataDescriptor();
  EpubArchive archive;
  archive.Open(WriteBook(zip.Bytes()));
  LocalHeader header;
  EXPECT_EQ(archive.Read("META-INF/container.xml", header), RepeatedText(300));
  // Bit 3 of the flags says that the CRC and sizes follow the data. The local fields are zero
  // then, so the full text read above can only have been delimited by other means than these
  // fields.
  EXPECT_EQ(header.flags & 0x08, 0x08);
  EXPECT_EQ(header.crc32, 0u);
  EXPECT_EQ(header.compressed_size, 0u);
  EXPECT_EQ(header.uncompressed_size, 0u);
}

TEST_F(EpubArchiveTest, ReadsALocalExtraFieldLongerThanUsual) {
  ZipBuilder zip;
  // Only the local header gets the long field; the directory says nothing of it. The data
  // therefore begins at 30 + 1 + 5000 = 5031, a position that can be found only from the lengths
  // in the local header.
  zip.Add("a", "padded", kDeflated).local.extra = std::string(5000, '\0');
  zip.Add("b", "next");
  EpubArchive archive;
  archive.Open(WriteBook(zip.Bytes()));
  LocalHeader header;
  EXPECT_EQ(archive.Read("a", header), "padded");
  EXPECT_EQ(header.extra.size(), 5000u);
  EXPECT_EQ(archive.Read("b"), "next");
}

TEST_F(EpubArchiveTest, DecodesNamesAsUtf8WithFlagBit11AndAsCodePage437Otherwise) {
  struct Case {
    std::string stored;
    bool utf8_flag;
    std::string looked_up;
    bool found;
  };
  // The literals are split after the escapes because "b" and "e" are hexadecimal digits and would
  // be taken as part of the escape. Byte 0x81 is u with diaeresis in code page 437, and c3 bc is
  // the same letter in UTF-8. The last two cases show that lookup distinguishes upper and lower
  // case.
  const Case cases[] = {
      {"\x81"
       "ber.txt",
       false,
       "\xc3\xbc"
       "ber.txt",
       true},
      {"\xc3\xbc"
       "ber.txt",
       true,
       "\xc3\xbc"
       "ber.txt",
       true},
      // UTF-8 bytes without the flag are read as code page 437: box-drawing characters.
      {"\xc3\xbc"
       "ber.txt",
       false,
       "\xe2\x94\x9c\xe2\x95\x9d"
       "ber.txt",
       true},
      {"\xc3\xbc"
       "ber.txt",
       false,
       "\xc3\xbc"
       "ber.txt",
       false},
      {"Text/Ch1.xhtml", false, "text/ch1.xhtml", false},
      {"Text/Ch1.xhtml", false, "Text/Ch1.xhtml", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.looked_up);
    ZipBuilder zip;
    test::zip::Entry& entry = zip.Add(c.stored, "data");
    if (c.utf8_flag) entry.Utf8();
    EpubArchive archive;
    archive.Open(WriteBook(zip.Bytes()));
    EXPECT_EQ(archive.Contains(c.looked_up), c.found);
    // Contains and Read must agree: a name that Contains denies makes Read fail with the not-found
    // message.
    EXPECT_EQ(MessageOf([&] { archive.Read(c.looked_up); }),
              c.found ? kNoFailure : "The specified file was not found");
  }
}

// The duplicates differ in content and method, so taking the data of one with the method of
// another would show as well.
TEST_F(EpubArchiveTest, FirstOfEntriesWithTheSameNameWins) {
  ZipBuilder zip;
  zip.Add("other", "x");
  zip.Add("OEBPS/ch1.xhtml", "first", kDeflated);
  zip.Add("OEBPS/ch1.xhtml", "second");
  zip.Add("OEBPS/ch1.xhtml", "third", kDeflated);
  EpubArchive archive;
  archive.Open(WriteBook(zip.Bytes()));
  EXPECT_EQ(archive.Read("OEBPS/ch1.xhtml"), "first");
}

TEST_F(EpubArchiveTest, OpensArchivesWithManyEntries) {
  ZipBuilder zip;
  const auto name = [](int i) { return "OEBPS/Text/chapter" + std::to_string(i) + ".xhtml"; };
  // 50,000 entries still fit the 16-bit count of the plain end record, so no zip64 record is
  // needed.
  for (int i = 0; i < 50'000; ++i) zip.Add(name(i), std::to_string(i), i % 2 ? kDeflated : kStored);
  EpubArchive archive;
  archive.Open(WriteBook(zip.Bytes()));
  // The step is odd, so the sample alternates between even and odd numbers and thus between stored
  // and deflated entries. It reads 51 of them, from 0 to 49,850.
  for (int i = 0; i < 50'000; i += 997) {
    EXPECT_EQ(archive.Read(name(i)), std::to_string(i));
  }
  EXPECT_TRUE(archive.Contains(name(49'999)));
  EXPECT_FALSE(archive.Contains(name(50'000)));
}

TEST_F(EpubArchiveTest, ReadsZip64Archives) {
  ZipBuilder zip;
  zip.Add("mimetype", "application/epub+zip").Zip64();
  zip.Add("OEBPS/ch1.xhtml", RepeatedText(2000), kDeflated).Zip64();
  // An entry without zip64 fields stands among the others, since one archive may mix both kinds.
  zip.Add("OEBPS/plain.css", "p {}");
  zip.end().zip64 = true;
  EpubArchive archive;
  archive.Open(WriteBook(zip.Bytes()));
  EXPECT_EQ(archive.Read("mimetype"), "application/epub+zip");
  EXPECT_EQ(archive.Read("OEBPS/ch1.xhtml"), RepeatedText(2000));
  EXPECT_EQ(archive.Read("OEBPS/plain.css"), "p {}");
}

// Sizes in headers lie: nothing is sized from them, so an entry claiming 4 GB reads as what it
// really holds (the memory test checks that no large buffer is taken).
TEST_F(EpubArchiveTest, DeclaredUncompressedSizeIsNotTrusted) {
  for (const std::uint16_t method : {kStored, kDeflated}) {
    SCOPED_TRACE(method);
    ZipBuilder zip;
    test::zip::Entry& entry = zip.Add("big", "tiny", method);
    // One less than 0xffffffff, which would mean that the real size is in a zip64 extra field.
    // This value is thus taken as an ordinary size.
    entry.local.uncompressed_size = entry.central.uncompressed_size = 0xfffffffe;
    EpubArchive archive;
    archive.Open(WriteBook(zip.Bytes()));
    LocalHeader header;
    // The limit applies to the bytes really produced: 4 are within 1024, although the header
    // claims far more. The header is still reported with the claimed size.
    EXPECT_EQ(archive.Read("big", header, 1024), "tiny");
    EXPECT_EQ(header.uncompressed_size, 0xfffffffeu);
  }
}

TEST_F(EpubArchiveTest, ReadStopsAtTheLimit) {
  const std::string content = RepeatedText(10'000);
  for (const std::uint16_t method : {kStored, kDeflated}) {
    SCOPED_TRACE(method);
    ZipBuilder zip;
    zip.Add("entry", content, method);
    EpubArchive archive;
    archive.Open(WriteBook(zip.Bytes()));
    // The limit is inclusive: 10,000 bytes pass a limit of 10,000 and fail one of 9,999. A limit
    // of 0 is a limit like any other and does not mean unlimited.
    EXPECT_EQ(archive.Read("entry", content.size()), content);
    EXPECT_THROW(archive.Read("entry", content.size() - 1), EntryTooLarge);
    EXPECT_THROW(archive.Read("entry", 0), EntryTooLarge);
  }
}

TEST_F(EpubArchiveTest, DeflateBombStopsAtTheLimit) {
  ZipBuilder zip;
  // Runs of one byte deflate to a tiny fraction of their length, so the file itself is small and
  // the limit has to act on the output while inflating.
  zip.Add("bomb", std::string(50'000'000, '\0'), kDeflated);
  EpubArchive archive;
  archive.Open(WriteBook(zip.Bytes()));
  EXPECT_THROW(archive.Read("bomb", 1'000'000), EntryTooLarge);
}

// --- Failures --------------------------------------------------------------------------------

struct OpenFailure {
  const char* label;
  // A function, so that each archive is built only when its case runs. The functions refer to the
  // test's local helpers and must not outlive it.
  std::function<std::string()> bytes;
  const char* message;
};

TEST_F(EpubArchiveTest, OpenRefusesMalformedArchivesAndHoldsNothingAfterwards) {
  // Changes the description before the bytes are made, so offsets and sizes that the change does
  // not set are still those the builder works out.
  const auto book = [](const std::function<void(ZipBuilder&)>& change) {
    ZipBuilder zip = SmallBook();
    change(zip);
    return zip.Bytes();
  };
  // Changes the finished bytes, for cases that start from a value known only once the archive is
  // laid out, such as the directory's true size.
  const auto patched = [](const std::function<void(std::string&)>& change) {
    std::string bytes = SmallBook().Bytes();
    change(bytes);
    return bytes;
  };
  const char* kReadError = "Error reading zip file";
  const OpenFailure cases[] = {
      {"empty file", [] { return std::string(); }, "Stream read error"},
      {"no end record", [] { return std::string("no zip archive here at all"); }, kReadError},
      {"nothing but the signature", [] { return std::string("xPK\x05\x06"); }, kReadError},
      {"end record cut short",
       [&] {
         std::string bytes = SmallBook().Bytes();
         // Leaves 19 of the record's 22 bytes: the signature is still found, but the record is
         // incomplete.
         bytes.resize(bytes.size() - 3);
         return bytes;
       },
       kReadError},
      {"comment ending in an end-record signature",
       [&] { return book([](ZipBuilder& zip) { zip.end().comment = "note PK\x05\x06!"; }); },
       kReadError},
      {"directory beyond the file",
       [&] { return book([](ZipBuilder& zip) { zip.end().directory_offset = 1'000'000; }); },
       kReadError},
      {"directory larger than the file",
       [&] { return book([](ZipBuilder& zip) { zip.end().directory_size = 1'000'000; }); },
       kReadError},
      {"directory reaching into the end record",
       [&] {
         return patched([](std::string& bytes) {
           // The directory's size is at offset 12 of the end record, after the signature and four
           // 16-bit fields. The directory ends right where the end record begins, so one byte more
           // already overlaps it.
           const std::size_t size_field = EndRecordOffset(bytes) + 12;
           PatchU32(bytes, size_field, LoadU32(bytes, size_field) + 1);
         });
       },
       kReadError},
      {"directory cut short",
       [&] {
         return patched([](std::string& bytes) {
           const std::size_t size_field = EndRecordOffset(bytes) + 12;
           // Five bytes fewer leave the last central header incomplete within the declared
           // directory.
           PatchU32(bytes, size_field, LoadU32(bytes, size_field) - 5);
         });
       },
       kReadError},
      {"more entries than the directory holds",
       [&] {
         // The book has three entries, so a fourth header would have to be read past the
         // directory's end. Both counts are changed alike so that they do not contradict each
         // other.
         return book([](ZipBuilder& zip) { zip.end().entries = zip.end().entries_on_disk = 4; });
       },
       kReadError},
      {"central header signature wrong",
       [&] { return book([](ZipBuilder& zip) { zip.entry(1).central.signature = 0x02014b51; }); },
       "Invalid Zip Central Header signature"},
      {"two central entries on one local header",
       [&] { return book([](ZipBuilder& zip) { zip.entry(2).central.local_offset = 0; }); },
       kReadError},
      {"a local header closer to the next one than a header's length",
       [&] {
         // The third local header; the second entry is made to begin 10 bytes before it.
         const std::string good = SmallBook().Bytes();
         // The inner search starts at 1 to pass the header at offset 0 and finds the second one;
         // the outer search starts just behind that and finds the third.
         const std::size_t third = good.find("PK\x03\x04", good.find("PK\x03\x04", 1) + 1);
         return book([&](ZipBuilder& zip) {
           zip.entry(1).central.local_offset = static_cast<std::uint32_t>(third - 10);
           // Without data, only the header itself can collide: its 30 fixed bytes do not fit in
           // the 10 before the third header.
           zip.entry(1).central.compressed_size = 0;
         });
       },
       kReadError},
      {"data running into the next entry",
       [&] { return book([](ZipBuilder& zip) { zip.entry(0).central.compressed_size += 1; }); },
       kReadError},
      {"data running into the directory",
       [&] { return book([](ZipBuilder& zip) { zip.entry(2).central.compressed_size += 1; }); },
       kReadError},
      {"local header beyond the directory",
       [&] {
         return book([](ZipBuilder& zip) { zip.entry(1).central.local_offset = 0x7fffffff; });
       },
       kReadError},
      {"huge compressed size",
       [&] {
         // Below the zip64 marker 0xffffffff, so it is a literal size of almost 4 GB, far more
         // than the file has.
         return book([](ZipBuilder& zip) { zip.entry(1).central.compressed_size = 0xfffffff0; });
       },
       kReadError},
      {"zip64 marker without zip64 extra",
       [&] {
         return book([](ZipBuilder& zip) { zip.entry(1).central.compressed_size = 0xffffffff; });
       },
       kReadError},
      {"zip64 extra giving a huge offset",
       [&] {
         return book([](ZipBuilder& zip) {
           zip.entry(1).central.local_offset = 0xffffffff;
           // The extra field holds just the one value whose 32-bit field carries the marker. The
           // offset it gives has its upper 32 bits set, so cutting it to 32 bits would turn it
           // into 0, the place of a real local header.
           zip.entry(1).central.extra = test::zip::Zip64Extra({0xffffffff00000000});
         });
       },
       kReadError},
      {"zip64 locator pointing beyond the file",
       [&] {
         ZipBuilder zip = SmallBook();
         zip.end().zip64 = true;
         std::string bytes = zip.Bytes();
         // The zip64 locator is 20 bytes long and stands directly before the 22 bytes of the end
         // record.
         const std::size_t locator = bytes.size() - 22 - 20;
         // Offset 8 of the locator is the low half of the 64-bit position of the zip64 end record,
         // after the signature and a disk number.
         PatchU32(bytes, locator + 8, 0x7fffffff);
         return bytes;
       },
       kReadError},
  };
  for (const OpenFailure& c : cases) {
    SCOPED_TRACE(c.label);
    EpubArchive archive;
    // The archive first holds a good book, so the checks below show that a failed Open drops the
    // previous book too. It has its own name because the case's file is written while it is held.
    archive.Open(WriteBook(SmallBook().Bytes(), "good.epub"));
    const std::string path = WriteBook(c.bytes());
    EXPECT_EQ(MessageOf([&] { archive.Open(path); }), c.message);
    EXPECT_FALSE(archive.IsOpen());
    EXPECT_FALSE(archive.Contains("mimetype"));
    EXPECT_EQ(MessageOf([&] { archive.Read("mimetype"); }), "File must be open for reading");
    // The failed open released the file.
    EXPECT_NO_THROW(platform::HeldFile::Open(path));
  }
}

TEST_F(EpubArchiveTest, OpenOfAMissingFileNamesItsFullPathAndTheSystemText) {
  EpubArchive archive;
  const std::string path = folder_.Path("missing.epub");
  // The system's text is asked for at run time rather than written out, as it can differ between
  // systems and languages.
  EXPECT_EQ(MessageOf([&] { archive.Open(path); }),
            "Cannot open file \"" + path + "\". " + platform::SystemErrorText(ENOENT));
}

TEST_F(EpubArchiveTest, EndRecordMustStartWithinTheLast65535Bytes) {
  struct Case {
    std::size_t comment_length;
    bool opens;
  };
  // The signature starts 22 + comment length bytes before the end.
  for (const Case c : {Case{0, true}, Case{65'513, true}, Case{65'514, false}}) {
    SCOPED_TRACE(c.comment_length);
    ZipBuilder zip = SmallBook();
    zip.end().comment = std::string(c.comment_length, 'c');
    const std::string path = WriteBook(zip.Bytes());
    EpubArchive archive;
    EXPECT_EQ(archive.IsValid(path), c.opens);
    EXPECT_EQ(MessageOf([&] { archive.Open(path); }),
              c.opens ? kNoFailure : "Error reading zip file");
  }
}

TEST_F(EpubArchiveTest, OpensWithBytesAfterTheEndRecord) {
  // The end record declares no comment, so it does not reach the end of the file. The reader must
  // find it by its signature and not insist that nothing follows.
  std::string bytes = SmallBook().Bytes() + "trailing bytes that no comment length covers";
  EpubArchive archive;
  archive.Open(WriteBook(bytes));
  EXPECT_EQ(archive.Read("OEBPS/style.css"), "p { margin: 0 }");
}

TEST_F(EpubArchiveTest, OpensAnArchiveWithoutEntries) {
  EpubArchive archive;
  // Without entries there is no local header and the directory is empty, which must not be
  // mistaken for a damaged archive.
  archive.Open(WriteBook(ZipBuilder().Bytes()));
  EXPECT_TRUE(archive.IsOpen());
  EXPECT_FALSE(archive.Contains(""));
}

TEST_F(EpubArchiveTest, ReadFailuresCarryTheReadersMessages) {
  struct Case {
    const char* label;
    std::function<void(ZipBuilder&)> change;
    const char* name;
    const char* message;
  };
  const std::string text = RepeatedText(5000);
  const Case cases[] = {
      {"no such entry", [](ZipBuilder&) {}, "OEBPS/missing.xhtml",
       "The specified file was not found"},
      {"local header signature wrong",
       [](ZipBuilder& zip) { zip.entry(1).local.signature = 0x04034b51; }, "entry",
       "Invalid Zip Local Header signature"},
      {"unsupported method", [](ZipBuilder& zip) { zip.Add("bzip2", "BZh91AY&SY", 12); }, "bzip2",
       "Item not found"},
      {"damaged deflate data",
       [](ZipBuilder& zip) {
         // Bytes 0xff begin a block of the reserved type 3.
         test::zip::Entry& entry = zip.Add("damaged", "\xff\xff\xff\xff", 99);
         entry.local.method = entry.central.method = kDeflated;
       },
       "damaged", "data error"},
      {"deflate stream cut short",
       [&](ZipBuilder& zip) {
         test::zip::Entry& entry = zip.Add("cut", text, kDeflated);
         entry.data.resize(entry.data.size() / 2);
         // The recorded sizes shrink with the data, so the layout stays consistent and Open
         // accepts it. The fault shows only when the inflater runs out of input before the
         // stream's final block ends.
         entry.local.compressed_size = entry.central.compressed_size = entry.data.size();
       },
       "cut", "Error reading zip file"},
      {"deflate stream without its last bytes",
       [&](ZipBuilder& zip) {
         test::zip::Entry& entry = zip.Add("cut", text, kDeflated);
         // If the directory kept the old size, the data would run into the next entry and Open
         // would refuse the archive before any read.
         entry.central.compressed_size -= 1;
         entry.data.resize(entry.data.size() - 1);
       },
       "cut", "Error reading zip file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ZipBuilder zip;
    zip.Add("mimetype", "application/epub+zip");
    zip.Add("entry", "content", kDeflated);
    // The change comes after "entry" and before "trailer", so index 1 is "entry" and whatever a
    // case adds has an intact entry behind it.
    c.change(zip);
    zip.Add("trailer", "last");
    EpubArchive archive;
    archive.Open(WriteBook(zip.Bytes()));
    LocalHeader header;
    // The three ways of reading have to report the same failure with the same words.
    EXPECT_EQ(MessageOf([&] { archive.Read(c.name); }), c.message);
    EXPECT_EQ(MessageOf([&] { archive.Read(c.name, header); }), c.message);
    EXPECT_EQ(MessageOf([&] { ReadThroughOutput(archive, c.name); }), c.message);
    // The archive stays usable.
    EXPECT_EQ(archive.Read("trailer"), "last");
  }
}

TEST_F(EpubArchiveTest, LocalFieldLengthsBeyondTheEntrysRoomAreRefused) {
  std::string bytes = SmallBook().Bytes();
  // Offset 28 follows from the fixed layout of the first header at offset 0. The field now claims
  // 65,535 bytes, more than the whole file. Open still succeeds, and only the entry with the false
  // length becomes unreadable.
  bytes[28] = bytes[29] = '\xff';  // the first local header's extra field length
  EpubArchive archive;
  archive.Open(WriteBook(bytes));
  EXPECT_EQ(MessageOf([&] { archive.Read("mimetype"); }), "Error reading zip file");
  EXPECT_EQ(archive.Read("OEBPS/style.css"), "p { margin: 0 }");
}

TEST_F(EpubArchiveTest, ReadingWithoutAnOpenArchiveFails) {
  EpubArchive archive;
  EXPECT_FALSE(archive.IsOpen());
  EXPECT_EQ(MessageOf([&] { archive.Read("mimetype"); }), "File must be open for reading");
  EXPECT_EQ(MessageOf([&] { ReadThroughOutput(archive, "mimetype"); }),
            "File must be open for reading");
  archive.Open(WriteBook(SmallBook().Bytes()));
  archive.Close();
  EXPECT_EQ(MessageOf([&] { archive.Read("mimetype"); }), "File must be open for reading");
}

TEST_F(EpubArchiveTest, ReadIntoFailsOnADamagedEntryAfterWritingPieces) {
  // Level 0 writes stored blocks: a byte of flags, then the length and its complement. Damage the
  // complement of the sixth block, so that several pieces are written before the failure.
  const std::string content = RandomBytes(400'000);
  std::string deflated = test::zip::RawDeflate(content, 0);
  std::size_t block = 0;
  // The four bytes after the flags are the length in the low half and its complement in the high
  // half, so the mask keeps the length. A block of 65,535 bytes moves the position on by 65,540.
  // No block can hold more than that, so 400,000 bytes take at least seven and the sixth exists.
  for (int i = 0; i < 5; ++i) block += 5 + (LoadU32(deflated, block + 1) & 0xffff);
  deflated[block + 3] ^= 0x01;
  ZipBuilder zip;
  test::zip::Entry& damaged = zip.Add("damaged", deflated, 99);
  damaged.local.method = damaged.central.method = kDeflated;
  EpubArchive archive;
  archive.Open(WriteBook(zip.Bytes()));
  test::CollectedOutput out;
  EXPECT_EQ(MessageOf([&] { archive.ReadInto("damaged", out); }), "data error");
  EXPECT_GT(out.bytes.size(), 0u);
  EXPECT_LT(out.bytes.size(), content.size());
  // What was written before the failure is a correct beginning of the content and is not taken
  // back. A caller that gets an exception from ReadInto has to discard the output itself.
  EXPECT_EQ(out.bytes, content.substr(0, out.bytes.size()));
}

// The directory's CRC-32 decides: every road to the file is checked, whole documents are not.
TEST_F(EpubArchiveTest, ReadIntoRefusesDataThatDoesNotMatchItsCrc) {
  struct Case {
    const char* label;
    std::string content;
    std::uint16_t method;
  };
  const Case cases[] = {
      {"stored", RandomBytes(600'000), kStored},
      {"deflated, inflated in one call", RepeatedText(2000), kDeflated},
      {"deflated, inflated in pieces", RandomBytes(900'000), kDeflated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ZipBuilder zip;
    zip.Add("good", c.content, c.method);
    // One bit of the directory's CRC is changed and the data is left intact, so only the
    // comparison of checksums can fail.
    zip.Add("OEBPS/bad.xhtml", c.content, c.method).central.crc32 ^= 0x00010000;
    zip.Add("local header disagrees", c.content, c.method).local.crc32 ^= 1;
    EpubArchive archive;
    archive.Open(WriteBook(zip.Bytes()));
    EXPECT_EQ(ReadThroughOutput(archive, "good"), c.content);
    EXPECT_EQ(ReadThroughOutput(archive, "local header disagrees"), c.content);
    test::CollectedOutput out;
    EXPECT_EQ(MessageOf([&] { archive.ReadInto("OEBPS/bad.xhtml", out); }),
              "CRC Error in \"OEBPS/bad.xhtml\"");
    // Read returns the same entry without complaint, because it does not compare the CRC. Only
    // ReadInto does.
    EXPECT_EQ(archive.Read("OEBPS/bad.xhtml"), c.content);
  }
}

// --- Damaged archives ------------------------------------------------------------------------

// Whatever an archive's damage, reading it ends in one of the reader's messages or in data.
void ExpectOnlyKnownOutcomes(EpubArchive& archive, const std::string& path) {
  // Success is among the known outcomes, since some damage goes unnoticed. An exception with
  // another text, such as a failed allocation or a standard library range error, fails the test.
  static const std::set<std::string> known = {kNoFailure,
                                              "Stream read error",
                                              "Error reading zip file",
                                              "Invalid Zip Central Header signature",
                                              "Invalid Zip Local Header signature",
                                              "The specified file was not found",
                                              "Item not found",
                                              "data error"};
  const std::string opened = MessageOf([&] { archive.Open(path); });
  EXPECT_TRUE(known.contains(opened)) << opened;
  if (opened != kNoFailure) return;
  // Only the names are used. The content is not compared, because Read may return altered bytes
  // when the damage lies in an entry's data.
  for (const auto& [name, content] : SmallBookEntries()) {
    const std::string read = MessageOf([&] { archive.Read(name); });
    EXPECT_TRUE(known.contains(read)) << name << ": " << read;
  }
}

TEST_F(EpubArchiveTest, ArchiveCutAtAnyOffsetIsRefused) {
  const std::string bytes = SmallBook().Bytes();
  // Every cut takes at least the last byte of the end record, so no length below the full one can
  // open. An empty file has its own message.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    SCOPED_TRACE(length);
    EpubArchive archive;
    EXPECT_EQ(MessageOf([&] { archive.Open(WriteBook(bytes.substr(0, length))); }),
              length == 0 ? "Stream read error" : "Error reading zip file");
  }
}

TEST_F(EpubArchiveTest, ArchiveCutAtAnyOffsetButKeepingItsEndRecordIsRefused) {
  const std::string bytes = SmallBook().Bytes();
  const std::string end_record = bytes.substr(EndRecordOffset(bytes));
  // The appended end record still gives the directory's old offset and size. With bytes missing
  // before it, that directory would reach past the record's start. At the full offset the archive
  // would be whole, so the loop stops before it.
  for (std::size_t length = 0; length < EndRecordOffset(bytes); ++length) {
    SCOPED_TRACE(length);
    EpubArchive archive;
    EXPECT_EQ(MessageOf([&] { archive.Open(WriteBook(bytes.substr(0, length) + end_record)); }),
              "Error reading zip file");
  }
}

TEST_F(EpubArchiveTest, ArchiveWithAnyByteDamagedFailsCleanly) {
  const std::string bytes = SmallBook().Bytes();
  EpubArchive archive;
  for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
    // The masks flip the lowest bit, the highest bit and all eight, giving a slightly different
    // value, a very different one and the complement.
    for (const unsigned char mask : {0x01, 0x80, 0xff}) {
      SCOPED_TRACE(testing::Message() << "offset " << offset << " mask " << int{mask});
      std::string damaged = bytes;
      damaged[offset] = static_cast<char>(damaged[offset] ^ mask);
      ExpectOnlyKnownOutcomes(archive, WriteBook(damaged));
    }
  }
}

// --- The hold on the file --------------------------------------------------------------------

TEST_F(EpubArchiveTest, HoldsTheFileAgainstOtherOpenersUntilClosed) {
  const std::string path = WriteBook(SmallBook().Bytes());
  EpubArchive holder;
  EpubArchive other;
  EXPECT_TRUE(holder.IsValid(path));
  holder.Open(path);
  // A file held by another archive makes IsValid return false, while Open throws with the system's
  // reason.
  EXPECT_FALSE(other.IsValid(path));
  EXPECT_EQ(
      MessageOf([&] { other.Open(path); }),
      "Cannot open file \"" + path + "\". " + platform::SystemErrorText(test::kSharingViolation));
  EXPECT_THROW(platform::HeldFile::Open(path), platform::OsError);

  // The holder examines and reopens its own file.
  EXPECT_TRUE(holder.IsValid(path));
  // Another spelling of the same path, so comparing the given strings would not be enough to
  // recognise the file already held.
  EXPECT_TRUE(holder.IsValid(folder_.Path("./book.epub")));
  holder.Open(path);
  EXPECT_EQ(holder.Read("mimetype"), "application/epub+zip");

  holder.Close();
  EXPECT_TRUE(other.IsValid(path));
  other.Open(path);
  EXPECT_EQ(other.Read("OEBPS/style.css"), "p { margin: 0 }");
}

TEST_F(EpubArchiveTest, OpeningAnotherFileReleasesTheFirst) {
  const std::string first = WriteBook(SmallBook().Bytes(), "first.epub");
  const std::string second = WriteBook(SmallBook().Bytes(), "second.epub");
  EpubArchive archive;
  archive.Open(first);
  archive.Open(second);
  EXPECT_NO_THROW(platform::HeldFile::Open(first));
  // Opening fails because the archive holds the second file, which shows that the hold moved along
  // with the archive.
  EXPECT_THROW(platform::HeldFile::Open(second), platform::OsError);
}

TEST_F(EpubArchiveTest, DestructionReleasesTheFile) {
  const std::string path = WriteBook(SmallBook().Bytes());
  {
    EpubArchive archive;
    archive.Open(path);
  }
  EXPECT_NO_THROW(platform::HeldFile::Open(path));
}

TEST_F(EpubArchiveTest, IsValidLooksOnlyForTheEndRecordSignature) {
  struct Case {
    const char* label;
    std::string bytes;
    bool valid;
  };
  // At least five bytes are needed, so the bare signature of four is not valid. Being valid does
  // not mean that Open succeeds: the five bytes with the signature last are accepted here but
  // refused by Open.
  const Case cases[] = {
      {"four bytes", "PK\x05\x06", false},
      {"five bytes, signature last", "xPK\x05\x06", true},
      {"five bytes, signature first", "PK\x05\x06x", true},
      {"no signature", "PK\x03\x04 something else", false},
      {"empty", "", false},
      {"a whole archive", SmallBook().Bytes(), true},
  };
  EpubArchive archive;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(archive.IsValid(WriteBook(c.bytes)), c.valid);
  }
  // A path that cannot be read as a file, missing or a folder, gives false and no exception.
  EXPECT_FALSE(archive.IsValid(folder_.Path("missing.epub")));
  EXPECT_FALSE(archive.IsValid(platform::Utf8FromPath(folder_.path())));
}

}  // namespace
}  // namespace lintwick::epub
