// TQFichMag: names equal but for case, the stream rules of AddEntry and GetEntry, and moving an
// archive through the store.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "archive/QFichMag.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/pieced_stream.h"
#include "tests/support/zip_builder.h"

namespace lintwick::archive {
namespace {

using test::zip::kDeflated;
using test::zip::ZipBuilder;

// The stream is gone when this returns, so each test that reads an entry back later also depends
// on the store holding its own bytes.
void Add(TQFichMag& store, std::string_view name, const std::string& bytes) {
  std::istringstream stream(bytes);
  store.AddEntry(name, &stream);
}

// An entry that isn't there and an entry with no bytes both come back as an empty string. Tests
// that must tell them apart look at Contents instead.
std::string Get(const TQFichMag& store, std::string_view name) {
  std::stringstream stream;
  store.GetEntry(name, stream);
  return stream.str();
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// The store as the archive it writes: names and bytes in its order.
Entries Contents(const TQFichMag& store) {
  // Names are compared as the archive holds them, so a letter outside ASCII shows up as its code
  // page byte, such as \xE9, and not as it was passed to AddEntry.
  const std::unique_ptr<TZipFile> zip = store.SaveToZip();
  Entries contents;
  for (std::int32_t i = 0; i < zip->Count(); ++i) {
    contents.emplace_back(zip->GetName(i), zip->GetUncompressed(i));
  }
  return contents;
}

std::unique_ptr<TZipFile> Loaded(const std::string& bytes) {
  auto zip = std::make_unique<TZipFile>();
  std::istringstream in(bytes);
  zip->LoadFromStream(in);
  return zip;
}

TEST(TQFichMag, NamesEqualButForCaseAreOneEntryWithTheLastCaseAndBytes) {
  TQFichMag store;
  Add(store, "SETTINGS.Xml", "first");
  // The second add replaces the name as well as the bytes, so the spelling written is that of the
  // latest add, while lookup accepts any case.
  Add(store, "settings.xml", "second");
  EXPECT_EQ(Contents(store), (Entries{{"settings.xml", "second"}}));
  EXPECT_EQ(Get(store, "Settings.XML"), "second");
}

TEST(TQFichMag, KeepsNamesInCaseInsensitiveOrder) {
  TQFichMag store;
  // Plain byte order would put B.txt, COMPLOGO.bmp and Ctxmenu.txt before a.txt. With case
  // ignored, B.txt precedes btnbar.txt because '.' is less than 't'.
  for (const char* name : {"toc.xml", "Ctxmenu.txt", "btnbar.txt", "settings.xml", "COMPLOGO.bmp",
                           "a.txt", "fields.xml", "B.txt"}) {
    Add(store, name, name);
  }
  const Entries expected = {{"a.txt", "a.txt"},
                            {"B.txt", "B.txt"},
                            {"btnbar.txt", "btnbar.txt"},
                            {"COMPLOGO.bmp", "COMPLOGO.bmp"},
                            {"Ctxmenu.txt", "Ctxmenu.txt"},
                            {"fields.xml", "fields.xml"},
                            {"settings.xml", "settings.xml"},
                            {"toc.xml", "toc.xml"}};
  EXPECT_EQ(Contents(store), expected);
}

std::string Numbered(const char* format, int number) {
  char name[32];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

// Entries that come in reverse order, then in an order of their own, each found and replaced
// whatever the case of the name asked for, and written in the store's order with the case and
// bytes of the last one added.
TEST(TQFichMag, ManyEntriesInAnyOrderKeepTheStoresOrderAndCaseRules) {
  // Numbers stay below 10000, so four padded digits make name order equal number order, which the
  // loop building the expected list relies on.
  constexpr int kCount = 3000;
  ZipBuilder builder;
  for (int i = kCount - 1; i >= 0; --i) builder.Add(Numbered("Entry%04d", i), "first");
  for (int k = 0; k < kCount; k += 3) {
    // 7 shares no factor with 1000, so this reaches each multiple of 3 exactly once but scattered:
    // k = 3 gives 21, and k = 429 gives 3003 % 3000 = 3.
    builder.Add(Numbered("ENTRY%04d", (k * 7) % kCount), "second");  // every third, out of order
  }
  TQFichMag store;
  store.LoadFromZip(*Loaded(builder.Bytes()));
  // Adds come after the load and deletes after the adds, so the latest step decides: 15 was
  // "second" in the archive and becomes "third", while 55 becomes "third" and is then deleted.
  for (int i = 0; i < kCount; i += 5) Add(store, Numbered("entry%04d", i), "third");
  for (int i = 0; i < kCount; i += 11) store.DeleteEntry(Numbered("eNTRY%04d", i));

  Entries expected;
  for (int i = 0; i < kCount; ++i) {
    // The tests run in the reverse of the order in which the steps were applied, so the last step
    // to touch a number wins.
    if (i % 11 == 0) continue;
    if (i % 5 == 0) {
      expected.emplace_back(Numbered("entry%04d", i), "third");
    } else if (i % 3 == 0) {
      expected.emplace_back(Numbered("ENTRY%04d", i), "second");
    } else {
      expected.emplace_back(Numbered("Entry%04d", i), "first");
    }
  }
  EXPECT_EQ(Contents(store), expected);
  // One sample for each outcome: 2998 is divisible by none of 3, 5 and 11, 2997 only by 3, 2995
  // only by 5, and 2992 is 11 * 272, so it was deleted.
  EXPECT_EQ(Get(store, "ENTRY2998"), "first");
  EXPECT_EQ(Get(store, "entry2997"), "second");
  EXPECT_EQ(Get(store, "Entry2995"), "third");
  EXPECT_EQ(Get(store, "entry2992"), "");
}

TEST(TQFichMag, AddEntryCopiesTheWholeStreamWhateverItsPositionAndLeavesItAtTheEnd) {
  TQFichMag store;
  std::istringstream stream("0123456789");
  for (const std::streamoff position : {0, 4, 10}) {
    // seekg does nothing while failbit is set, so the state is reset before each round positions
    // the stream.
    stream.clear();
    stream.seekg(position);
    store.AddEntry("e", &stream);
    EXPECT_EQ(Get(store, "e"), "0123456789");
    // tellg returns -1 on a failed stream, so 10 shows both the position and that AddEntry left
    // the stream usable.
    EXPECT_EQ(stream.tellg(), 10);
  }
  stream.seekg(3);
  char byte = 0;
  // The get that finds no more bytes sets eofbit and failbit. Nothing clears them before the next
  // AddEntry, which must still rewind and copy all ten bytes.
  while (stream.get(byte)) {
  }
  store.AddEntry("read to its end", &stream);
  EXPECT_EQ(Get(store, "read to its end"), "0123456789");
}

TEST(TQFichMag, AddEntryIgnoresAnEmptyNameOrNoStream) {
  TQFichMag store;
  Add(store, "", "bytes");
  store.AddEntry("name", nullptr);
  EXPECT_TRUE(Contents(store).empty());
}

TEST(TQFichMag, GetEntryWritesAtTheStreamsPositionAndRewinds) {
  TQFichMag store;
  Add(store, "e", "entry");

  std::stringstream twice;
  store.GetEntry("e", twice);
  // The first call left the write position at 0, so the second overwrites the same five bytes
  // instead of giving "entryentry".
  store.GetEntry("e", twice);
  EXPECT_EQ(twice.str(), "entry");
  EXPECT_EQ(twice.tellg(), 0);
  EXPECT_EQ(twice.tellp(), 0);

  std::stringstream after_data;
  after_data << "earlier ";
  // Writing starts at position 8, after the text already there. The rewind afterwards lets getline
  // read from the beginning without a seek.
  store.GetEntry("e", after_data);
  EXPECT_EQ(after_data.str(), "earlier entry");
  std::string read_back;
  std::getline(after_data, read_back);
  EXPECT_EQ(read_back, "earlier entry");

  std::stringstream over_longer;
  over_longer << "0123456789";
  over_longer.seekp(0);
  // Five bytes replace "01234" and the rest stays: GetEntry does not truncate what lies beyond the
  // entry.
  store.GetEntry("e", over_longer);
  EXPECT_EQ(over_longer.str(), "entry56789");
}

TEST(TQFichMag, GetEntryOfAMissingNameRewindsOnlyAndOfAnEmptyNameDoesNothing) {
  TQFichMag store;
  Add(store, "e", "entry");
  std::stringstream stream;
  stream << "data";
  store.GetEntry("missing", stream);
  EXPECT_EQ(stream.str(), "data");
  EXPECT_EQ(stream.tellp(), 0);

  // The position is moved off 0 first, since otherwise a rewind by the call with the empty name
  // would go unnoticed.
  stream.seekp(0, std::ios::end);
  store.GetEntry("", stream);
  EXPECT_EQ(stream.str(), "data");
  EXPECT_EQ(stream.tellp(), 4);
}

TEST(TQFichMag, DeleteEntryRemovesTheEntryOfEqualNameOnly) {
  TQFichMag store;
  Add(store, "a.xml", "a");
  Add(store, "b.xml", "b");
  // An empty or unknown name is a quiet no-op, and the third call matches a.xml despite its case.
  store.DeleteEntry("");
  store.DeleteEntry("c.xml");
  store.DeleteEntry("A.XML");
  EXPECT_EQ(Contents(store), (Entries{{"b.xml", "b"}}));
  store.Clear();
  EXPECT_TRUE(Contents(store).empty());
}

TEST(TQFichMag, MovesAnArchiveThroughUnchangedInSortedOrder) {
  ZipBuilder builder;
  builder.Add("syspages\\search.htm", "<html/>", kDeflated);
  builder.Add("ctxmenu.txt", "menu").central.external_attributes = 0x20;
  // The length is given because the bytes contain zeros; a string built from the bare literal
  // would stop after "BM".
  builder.Add("\xE9t\xE9.bmp", std::string("BM\0\0\xFF", 5), kDeflated);
  builder.Add("btnbar.txt", "", kDeflated);
  builder.end().comment = "template comment";
  TQFichMag store;
  store.LoadFromZip(*Loaded(builder.Bytes()));

  // The lookup name is Unicode and upper case while the archive holds code page bytes in lower
  // case, so this covers both the conversion and case folding beyond ASCII.
  EXPECT_EQ(Get(store, "\u00C9T\u00C9.BMP"), std::string("BM\0\0\xFF", 5));
  const std::unique_ptr<TZipFile> zip = store.SaveToZip();
  // The accented name sorts among the letters near e, before "syspages", although its byte 0xE9 is
  // greater than 's'.
  const Entries expected = {{"btnbar.txt", ""},
                            {"ctxmenu.txt", "menu"},
                            {"\xE9t\xE9.bmp", std::string("BM\0\0\xFF", 5)},
                            {"syspages\\search.htm", "<html/>"}};
  ASSERT_EQ(zip->Count(), 4);
  for (std::int32_t i = 0; i < zip->Count(); ++i) {
    EXPECT_EQ(zip->GetName(i), expected[i].first);
    EXPECT_EQ(zip->GetUncompressed(i), expected[i].second);
    // Only names and bytes pass through the store: the attributes set above are dropped, and each
    // entry is written with method 8, deflate, including the empty one and the one added without
    // kDeflated.
    EXPECT_EQ(zip->FileHeaders()[i].external_attributes, 0u);
    EXPECT_EQ(zip->LocalFiles()[i].method, 8);
  }
  std::ostringstream saved;
  zip->SaveToStream(saved);
  EXPECT_EQ(zip->Comment(), "");
  EXPECT_EQ(zip->EndRecord().comment_length, 0);
}

TEST(TQFichMag, LoadFromZipSkipsEmptyNamesAndTheLastOfEqualNamesWins) {
  ZipBuilder builder;
  builder.Add("", "nameless");
  builder.Add("Toc.xml", "first");
  builder.Add("TOC.XML", "second");
  TQFichMag store;
  store.LoadFromZip(*Loaded(builder.Bytes()));
  EXPECT_EQ(Contents(store), (Entries{{"TOC.XML", "second"}}));
}

TEST(TQFichMag, ACrcErrorEndsTheLoadKeepingTheEntriesBeforeIt) {
  ZipBuilder builder;
  builder.Add("one", "1");
  builder.Add("two", "2");
  // Flipping one bit of the checksum in the local header is enough to make this entry fail, while
  // its data stays intact.
  builder.Add("three", "3").local.crc32 ^= 1;
  builder.Add("four", "4");
  TQFichMag store;
  try {
    store.LoadFromZip(*Loaded(builder.Bytes()));
    FAIL() << "no error";
  } catch (const EZipFileCRCError& error) {
    EXPECT_STREQ(error.what(), "CRC Error in \"three\"");
  }
  // The load is not all or nothing. It follows archive order, so "four" is absent although it
  // would sort first.
  EXPECT_EQ(Contents(store), (Entries{{"one", "1"}, {"two", "2"}}));
}

// An archive this codec packed keeps its deflated entries as they are: they read back whole, a
// replaced one is deflated anew, and a damaged one fails when it is read, naming itself.
TEST(TQFichMag, AnOwnArchiveIsReadWhenAnEntryIsAskedFor) {
  ZipBuilder builder;
  builder.Add("kept.xml", std::string(3000, 'k'), kDeflated);
  builder.Add("stored.txt", "stored");
  builder.Add("replaced.xml", "old", kDeflated);
  builder.Add("damaged.xml", "damaged", kDeflated).local.crc32 ^= 1;
  TQFichMag store;
  // The archive is a temporary that ends with this statement, so later reads cannot lean on it.
  // The bad checksum raises nothing here, unlike in LoadFromZip.
  store.LoadFromOwnZip(*Loaded(builder.Bytes()));
  EXPECT_EQ(Get(store, "kept.xml"), std::string(3000, 'k'));
  EXPECT_EQ(Get(store, "stored.txt"), "stored");
  Add(store, "replaced.xml", "new");
  EXPECT_EQ(Get(store, "replaced.xml"), "new");
  try {
    Get(store, "damaged.xml");
    FAIL() << "no error";
  } catch (const EZipFileCRCError& error) {
    EXPECT_STREQ(error.what(), "CRC Error in \"damaged.xml\"");
  }
  // Deleting does not read the damaged data, and Contents can then unpack everything that remains.
  store.DeleteEntry("damaged.xml");
  EXPECT_EQ(Contents(store), (Entries{{"kept.xml", std::string(3000, 'k')},
                                      {"replaced.xml", "new"},
                                      {"stored.txt", "stored"}}));
}

constexpr std::uint64_t kMiB = 1024 * 1024;

// Each entry is within the codec's limit; together, up to "three" they are as much as a store
// takes.
TEST(TQFichMag, EntriesThatUnpackBeyondTheStoreLimitEndTheLoad) {
  ZipBuilder builder;
  builder.AddDeflatedZeros("one", 64 * kMiB);
  // 64 MiB plus 64 MiB - 1 plus the single byte of "three" is exactly 128 MiB, which is still
  // accepted; the one byte of "four" goes over.
  builder.AddDeflatedZeros("two", 64 * kMiB - 1);
  builder.Add("three", "3");
  builder.Add("four", "4");
  TQFichMag store;
  try {
    store.LoadFromZip(*Loaded(builder.Bytes()));
    // ADD_FAILURE lets the test go on to the checks below, whereas FAIL would return from it.
    ADD_FAILURE() << "no error";
  } catch (const EZipFileTooLarge& error) {
    EXPECT_STREQ(error.what(),
                 "The entries of the archive unpack to more than 128 MiB, more than a project "
                 "archive may hold");
  }
  EXPECT_EQ(Get(store, "three"), "3");
  EXPECT_EQ(Get(store, "four"), "");
}

void AddRepeated(TQFichMag& store, std::string_view name, std::uint64_t count) {
  test::PiecedStreamBuf bytes(test::Repeated('b', count));
  std::istream stream(&bytes);
  store.AddEntry(name, &stream);
}

TEST(TQFichMag, AddEntryTakesNoMoreThanTheCodecReadsBack) {
  TQFichMag store;
  EXPECT_NO_THROW(AddRepeated(store, "big", 64 * kMiB));
  try {
    // With "big" already held, this would pass the 128 MiB total too, but the error reported is
    // the one for a single entry. No partial entry is left behind.
    AddRepeated(store, "bigger", 64 * kMiB + 1);
    ADD_FAILURE() << "no error";
  } catch (const EZipFileTooLarge& error) {
    EXPECT_STREQ(error.what(),
                 "The entry \"bigger\" unpacks to more than 64 MiB, more than a project archive "
                 "may hold");
  }
  EXPECT_TRUE(Get(store, "bigger").empty());
}

TEST(TQFichMag, NamesTheCodePageLacksAreWrittenWithItsDefaultCharacter) {
  TQFichMag store;
  Add(store, "\u0100\U0001F600.txt", "x");
  // Each code point becomes one '?', however many UTF-8 bytes it took: two for the first and four
  // for the second.
  EXPECT_EQ(Contents(store), (Entries{{"??.txt", "x"}}));
}

TEST(TQFichMag, SavedEntriesCarryTheClocksTime) {
  test::FixedClock clock({2012, 10, 18, 14, 20, 37});
  TQFichMag store(clock);
  Add(store, "e", "bytes");
  const std::unique_ptr<TZipFile> zip = store.SaveToZip();
  // The ZIP date packs years since 1980, month and day: 32 * 512 + 10 * 32 + 18 = 16722.
  EXPECT_EQ(zip->LocalFiles()[0].date, (2012 - 1980) * 512 + 10 * 32 + 18);
  // Seconds are stored in steps of two, so 37 becomes 18 and the odd second is lost.
  EXPECT_EQ(zip->LocalFiles()[0].time, 14 * 2048 + 20 * 32 + 18);
}

}  // namespace
}  // namespace lintwick::archive
