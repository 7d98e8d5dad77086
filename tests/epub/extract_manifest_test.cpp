/*
 * Builds small books, writes them to a temporary folder, opens them and extracts their manifest
 * items, then compares the files, the error text and the progress positions with what is expected.
 * The fixture holds one folder, one book and one recorder per test, and Open has to come before
 * Extract, which turns an exception into its text. Tests that loop over cases make a folder, a
 * book and a recorder for each pass, so nothing carries over from one case to the next. The tests
 * of a failure while writing take a snapshot just before extraction and require an equal one
 * afterwards.
 */
#include "epub/extraction/extract_manifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "epub/open_epub.h"
#include "platform/detailed_error.h"
#include "tests/support/epub_builder.h"
#include "tests/support/temp_folder.h"

namespace lintwick::epub {
namespace {

using platform::Utf8FromPath;
using test::EpubBuilder;
using test::Item;
using test::PackageXml;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;
namespace zip = test::zip;
namespace fs = std::filesystem;

// Keeps what the extraction reports so that tests can compare it. The maximum starts at -1, which
// tells "never set" apart from a maximum of 0.
class RecordingProgress : public ProgressIndicator {
 public:
  // The parameter hides the member of the same name, so without "this->" the line would assign the
  // parameter to itself.
  void SetMaximum(int maximum) override { this->maximum = maximum; }
  // Appends without a lock, so calls must not overlap. Keeping every call in order lets an
  // equality check catch a position that is missing, repeated or out of turn.
  void SetPosition(int position) override { positions.push_back(position); }
  int maximum = -1;
  std::vector<int> positions;
};

// Books of many files are written on this many threads, however many cores the machine has, so
// that the tests of them take the same way everywhere.
constexpr unsigned kWritingThreads = 3;

// What extracting `book` to `source` raised; "" when it succeeded.
std::string ExtractionFailure(const Book& book, const std::string& source,
                              ProgressIndicator& progress) {
  try {
    // The thread count is passed explicitly here; tests that call ExtractManifestFiles with three
    // arguments run with its default.
    ExtractManifestFiles(book, source, progress, {}, kWritingThreads);
  } catch (const std::exception& error) {
    // Only the text survives, copied before the exception object is gone. A test that needs the
    // cause of a DetailedError has to catch it itself.
    return error.what();
  }
  return "";
}

// A book in its own folder, opened, with the source folder "<folder>/out/src/".
class ExtractionTest : public ::testing::Test {
 protected:
  // Leaves the source folder unmade, so a test that finds Written() empty knows that extraction
  // created nothing, not even "out".
  void Open(const EpubBuilder& builder) {
    WriteFile(folder_.Path("book.epub"), builder.Bytes());
    OpenEpub(book_, folder_.Path("book.epub"));
  }
  // The recorder is not reset between calls: after a second Extract, its positions follow those of
  // the first.
  std::string Extract() { return ExtractionFailure(book_, source_, progress_); }
  // Plain joining is enough because source_ already ends with a separator.
  std::string Source(const std::string& relative) const { return source_ + test::Native(relative); }
  // Every file or folder below the test's folder, but the book.
  std::vector<std::string> Written() const {
    // Folders are listed along with files, so an empty folder left behind shows up too. Paths are
    // relative and use "/", which lets one expected list serve every platform.
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(folder_.path())) {
      std::string relative = Utf8FromPath(fs::relative(entry.path(), folder_.path()));
      std::replace(relative.begin(), relative.end(),
                   platform::Separator(platform::kNativePathStyle), '/');
      if (relative != "book.epub") written.push_back(relative);
    }
    // Directory iteration has no fixed order, so the list must be sorted before it can be
    // compared.
    std::sort(written.begin(), written.end());
    return written;
  }

  // Has to be declared before source_, whose initializer calls it. Members are destroyed in
  // reverse order, so book_ also goes before the folder that holds its file.
  TempFolder folder_;
  std::string source_ = folder_.Path("out/src/");
  Book book_;
  RecordingProgress progress_;
};

TEST_F(ExtractionTest, WritesEveryItemWithItsExactBytes) {
  const std::string chapter = "<html>chapter one</html>";
  // More than 64 KiB of a byte outside ASCII, so a copy that stopped after one 64 KiB block or
  // treated the data as text could not pass.
  const std::string picture(70000, '\x89');
  EpubBuilder builder(
      "OEBPS/content.opf",
      PackageXml("", Item("c1", "Text/ch01.xhtml") + "<!-- x -->" +
                         Item("img", "images/cover.jpg") +
                         "<Item id=\"n\" href=\"Text/ch01.xhtml\"/>" + Item("css", "style.css")));
  builder.Add("OEBPS/Text/ch01.xhtml", chapter, zip::kDeflated);
  builder.Add("OEBPS/images/cover.jpg", picture, zip::kStored);
  // With a data descriptor, a zip entry's CRC and sizes follow its data, so the local header
  // cannot be relied on for them.
  builder.Add("OEBPS/style.css", "p{}", zip::kDeflated).WithDataDescriptor();
  Open(builder);
  EXPECT_EQ(Extract(), "");
  EXPECT_EQ(ReadFile(Source("Text/ch01.xhtml")), chapter);
  EXPECT_EQ(ReadFile(Source("images/cover.jpg")), picture);
  EXPECT_EQ(ReadFile(Source("style.css")), "p{}");
  // The order is by byte value, which is why "Text" comes before "images": capitals sort ahead of
  // small letters.
  EXPECT_EQ(Written(), (std::vector<std::string>{"out", "out/src", "out/src/Text",
                                                 "out/src/Text/ch01.xhtml", "out/src/images",
                                                 "out/src/images/cover.jpg", "out/src/style.css"}));
  // "Item" is no item, but it counts for the bar.
  EXPECT_EQ(progress_.maximum, 3);
  // Elements are numbered from 0: c1 is 0, img is 1, the skipped "Item" is 2 and css is 3.
  // Position 2 is therefore not reported, and the XML comment takes no number.
  EXPECT_EQ(progress_.positions, (std::vector<int>{0, 1, 3}));
}

// The package has no folder part, so nothing goes in front of the href: the entry looked up is
// "a.xhtml", with no leading slash.
TEST_F(ExtractionTest, PackageAtTheRootTakesEntriesFromTheHrefAlone) {
  EpubBuilder builder("content.opf", PackageXml("", Item("a", "a.xhtml")));
  builder.Add("a.xhtml", "A");
  Open(builder);
  EXPECT_EQ(Extract(), "");
  EXPECT_EQ(ReadFile(Source("a.xhtml")), "A");
}

TEST_F(ExtractionTest, EmptyManifestWritesNothingAndLeavesTheBar) {
  Open(EpubBuilder("p.opf", PackageXml("", "")));
  EXPECT_EQ(Extract(), "");
  // Still the starting value: with no items, SetMaximum is not called at all.
  EXPECT_EQ(progress_.maximum, -1);
  EXPECT_TRUE(Written().empty());
}

TEST_F(ExtractionTest, RefusesMissingManifestAndEmptySourceBeforeWriting) {
  // Opening such a book succeeds; the missing manifest is reported only when extraction is asked
  // for.
  Open(EpubBuilder("p.opf", "<package><metadata/></package>"));
  EXPECT_EQ(Extract(), "Manifest element is missing in EPUB definition. Cannot continue.");
  source_ = "";
  // The book still lacks its manifest, so this also shows that the empty source folder is checked
  // first.
  EXPECT_EQ(Extract(), "Please enter a source folder for the extracted files.");
  EXPECT_TRUE(Written().empty());
}

TEST_F(ExtractionTest, MissingEntryStopsBeforeAnythingIsMadeForIt) {
  EpubBuilder builder(
      "OEBPS/p.opf",
      PackageXml("", Item("a", "a.xhtml") + Item("b", "Sub/Missing.xhtml") + Item("c", "c.xhtml")));
  builder.Add("OEBPS/a.xhtml", "A");
  // Entry names are matched by exact case: this one differs from "Sub/Missing.xhtml" only in its
  // capitals and must not stand in for it.
  builder.Add("OEBPS/sub/missing.xhtml", "case differs");
  builder.Add("OEBPS/c.xhtml", "C");
  Open(builder);
  // Found before anything is written, and named for those who show more than the message.
  try {
    ExtractManifestFiles(book_, source_, progress_);
    ADD_FAILURE() << "a missing entry was not refused";
  } catch (const platform::DetailedError& error) {
    EXPECT_STREQ(error.what(), "The specified file was not found");
    EXPECT_EQ(error.cause(),
              "the manifest item \"b\" (href \"Sub/Missing.xhtml\") names the entry "
              "\"OEBPS/Sub/Missing.xhtml\", which the book does not hold");
  }
  // Item "a" comes first and its entry exists, yet it is not written either: all entries are
  // looked up before the first file is made.
  EXPECT_TRUE(Written().empty());
  EXPECT_TRUE(progress_.positions.empty());
}

TEST_F(ExtractionTest, OverwritesAndTheLaterOfTwoWins) {
  // "b/../a.xhtml" resolves to "a.xhtml", so both items write the same file although the archive
  // holds them as two entries under different names.
  EpubBuilder builder("p.opf", PackageXml("", Item("a", "a.xhtml") + Item("b", "b/../a.xhtml")));
  builder.Add("a.xhtml", "first");
  builder.Add("b/../a.xhtml", "second");
  Open(builder);
  WriteFile(Source("a.xhtml"), "the user's old file");
  EXPECT_EQ(Extract(), "");
  EXPECT_EQ(ReadFile(Source("a.xhtml")), "second");
  // No folder "b" appears: the path is resolved before folders are made.
  EXPECT_EQ(Written(), (std::vector<std::string>{"out", "out/src", "out/src/a.xhtml"}));
}

TEST_F(ExtractionTest, DamagedEntryLeavesNoPartialFileAndTheOldFileUntouched) {
  // The first pass has no file at the target, the second has one that must survive.
  for (const bool existing : {false, true}) {
    TempFolder folder;
    EpubBuilder builder("p.opf", PackageXml("", Item("a", "dir/a.xhtml")));
    zip::Entry& entry = builder.Add("dir/a.xhtml", zip::DeflateFailingHalfway(), 99);
    // The data is deflate data already, so the entry is marked as deflated only after it was
    // added. Both headers get the method, so that the failure comes from the data and not from
    // headers that disagree.
    entry.local.method = entry.central.method = zip::kDeflated;
    WriteFile(folder.Path("book.epub"), builder.Bytes());
    Book book;
    OpenEpub(book, folder.Path("book.epub"));
    const std::string source = folder.Path("src/");
    if (existing) WriteFile(source + "dir/a.xhtml", "keep me");
    RecordingProgress progress;
    try {
      ExtractManifestFiles(book, source, progress);
      ADD_FAILURE() << "a damaged entry was extracted";
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), "data error");
    }
    if (existing) {
      EXPECT_EQ(ReadFile(source + "dir/a.xhtml"), "keep me");
      // A temporary file left beside the old one would make this 5.
      EXPECT_EQ(folder.FileCount(), 4u);  // book, src, dir, a.xhtml
    } else {
      // The folder made for the item has to go as well, not just the half-written file.
      EXPECT_FALSE(fs::exists(source + "dir"));
    }
  }
}

// A failure that shows only while writing, at the last item: the source folder is left exactly
// as it was, whether it held earlier files of the same names or not.
TEST_F(ExtractionTest, AFailureWhileWritingLeavesTheSourceFolderAsItWas) {
  constexpr const char* kLast = "OEBPS/z/last.xhtml";
  const auto add_damaged_deflate = [&](EpubBuilder& builder) {
    zip::Entry& last = builder.Add(kLast, zip::DeflateFailingHalfway(), 99);
    last.local.method = last.central.method = zip::kDeflated;
  };
  const auto add_wrong_crc = [&](std::uint16_t method) {
    // Flipping one bit makes the CRC wrong whatever the content is, while the data itself still
    // reads without error. Only the central header is changed. The returned function outlives this
    // call, so it captures by copy; a reference to the method would dangle.
    return [=](EpubBuilder& builder) { builder.Add(kLast, "new last", method).central.crc32 ^= 1; };
  };
  const auto add_sound = [&](EpubBuilder& builder) { builder.Add(kLast, "new last"); };
  struct Case {
    const char* what;
    std::function<void(EpubBuilder&)> add_last;
    // Empty for cases that need no preparation, and tested before the call, since calling an empty
    // std::function throws.
    std::function<void(const std::string& source)> prepare;
    // A "*" at the end means that only the text before it has to match, because the real message
    // goes on with a path in the temporary folder.
    const char* message;
  };
  const Case cases[] = {
      {"bad deflate data", add_damaged_deflate, nullptr, "data error"},
      {"a wrong CRC, deflated", add_wrong_crc(zip::kDeflated), nullptr,
       "CRC Error in \"OEBPS/z/last.xhtml\""},
      {"a wrong CRC, stored", add_wrong_crc(zip::kStored), nullptr,
       "CRC Error in \"OEBPS/z/last.xhtml\""},
      {"a file where the last item's folder goes", add_sound,
       [](const std::string& source) { WriteFile(source + test::Native("z"), "a file"); },
       "Cannot create the output folder *"},
  };
  for (const Case& c : cases) {
    // Each case runs twice: once without earlier output, and once over old versions of the first
    // two items. Those two are sound, so their new content has to be undone when the last item
    // fails.
    for (const bool earlier_conversion : {false, true}) {
      TempFolder folder;
      EpubBuilder builder("OEBPS/p.opf",
                          PackageXml("", Item("a", "a.xhtml") + Item("b", "Text/b.xhtml") +
                                             Item("z", "z/last.xhtml")));
      builder.Add("OEBPS/a.xhtml", "new A");
      builder.Add("OEBPS/Text/b.xhtml", "new B");
      c.add_last(builder);
      WriteFile(folder.Path("book.epub"), builder.Bytes());
      Book book;
      OpenEpub(book, folder.Path("book.epub"));
      const std::string source = folder.Path("src/");
      if (earlier_conversion) {
        WriteFile(source + "a.xhtml", "old A");
        WriteFile(source + test::Native("Text/b.xhtml"), "old B");
      }
      if (c.prepare) c.prepare(source);
      // Taken after prepare has run, so the file placed at "z" belongs to the state that must come
      // back.
      const auto before = test::Snapshot(folder.path());
      RecordingProgress progress;
      const std::string message = ExtractionFailure(book, source, progress);
      if (std::string(c.message).ends_with("*")) {
        EXPECT_TRUE(message.starts_with(std::string(c.message).substr(0, strlen(c.message) - 1)))
            << c.what << ": " << message;
      } else {
        EXPECT_EQ(message, c.message) << c.what;
      }
      EXPECT_EQ(test::Snapshot(folder.path()), before)
          << c.what << (earlier_conversion ? ", over" : "");
    }
  }
}

// A book of many files, in three folders, of both kinds of entry: chapter N is "Text/chNNN.xhtml"
// ("Images/" for every tenth, stored; "Notes/" for the last ten), one of them 1.5 MB so that it
// takes a while.
class ManyFiles {
 public:
  static constexpr int kCount = 300;
  static std::string Href(int n) {
    // The longest name, such as "Images/ch280.xhtml", has 18 characters and fits with its closing
    // zero.
    char name[32];
    // The test for the last ten comes first, so 290 goes to "Notes" although it is a multiple of
    // ten. Book looks only at n % 10, so that entry is still stored.
    const char* folder = n >= 290 ? "Notes" : n % 10 == 0 ? "Images" : "Text";
    std::snprintf(name, sizeof name, "%s/ch%03d.xhtml", folder, n);
    return name;
  }
  static std::string Id(int n) {
    char id[16];
    std::snprintf(id, sizeof id, "c%d", n);
    return id;
  }
  static std::string Content(int n) {
    // The ending differs from the filler, so a file cut short or filled up with more of the same
    // would not compare equal.
    if (n == 7) return std::string(1500000, 'x') + "seven";
    // The number and the count of dots, 21 for chapter 3, make each chapter's text and length its
    // own, so content that lands in the wrong file is noticed.
    return "<html>chapter " + std::to_string(n) + std::string(n * 7, '.') + "</html>";
  }
  // The book, with `damage` applied to the entry of chapter N when there is one.
  static EpubBuilder Book(
      const std::map<int, std::function<void(EpubBuilder&, const std::string&)>>& damage = {}) {
    std::string items;
    // The manifest lists chapters in the order of n, so chapter n is also position n of the
    // progress bar. The failure tests rely on this.
    for (int n = 0; n < kCount; ++n) items += Item(Id(n), Href(n));
    EpubBuilder builder("OEBPS/p.opf", PackageXml("", items));
    for (int n = 0; n < kCount; ++n) {
      const std::string entry = "OEBPS/" + Href(n);
      if (const auto it = damage.find(n); it != damage.end()) {
        // The damage function replaces the normal Add, so it must add the entry itself under the
        // name it is given; otherwise the item would count as missing.
        it->second(builder, entry);
      } else {
        builder.Add(entry, Content(n), n % 10 == 0 ? zip::kStored : zip::kDeflated);
      }
    }
    return builder;
  }
};

TEST_F(ExtractionTest, ABookOfManyFilesComesOutAsIfWrittenOneByOne) {
  Open(ManyFiles::Book());
  WriteFile(Source(ManyFiles::Href(101)), "the user's old file");
  EXPECT_EQ(Extract(), "");
  for (int n = 0; n < ManyFiles::kCount; ++n) {
    // ASSERT ends the test at the first wrong file rather than printing up to 300 differences.
    ASSERT_EQ(ReadFile(Source(ManyFiles::Href(n))), ManyFiles::Content(n)) << n;
  }
  // The total also rules out temporary files left behind.
  EXPECT_EQ(Written().size(), 2u + 3u + 300u);  // out, out/src, the three folders, the files
  std::vector<int> expected_positions;
  for (int n = 0; n < ManyFiles::kCount; ++n) expected_positions.push_back(n);
  // Although several threads write, the bar has to run from 0 to 299 one by one, in the manifest's
  // order and not in the order in which files get finished.
  EXPECT_EQ(progress_.positions, expected_positions);
}

// The first two items of a book of many files name the same file, the first a large one that
// takes long to write: written at once, the file would end up with the first item's bytes, or
// a mix of both, rather than the later item's.
TEST_F(ExtractionTest, InABookOfManyFilesTheLaterOfTwoItemsNamingOneFileWins) {
  std::string items = Item("big", "Text/ch050.xhtml") + Item("small", "Text/../Text/ch050.xhtml");
  // These 99 items use chapters 101 to 199, so none of them clashes with ch050 and the only shared
  // target is that of the first two.
  for (int n = 1; n < 100; ++n) items += Item(ManyFiles::Id(n), ManyFiles::Href(n + 100));
  EpubBuilder builder("OEBPS/p.opf", PackageXml("", items));
  builder.Add("OEBPS/Text/ch050.xhtml", std::string(4000000, 'b'), zip::kStored);
  for (int n = 1; n < 100; ++n) builder.Add("OEBPS/" + ManyFiles::Href(n + 100), "page");
  builder.Add("OEBPS/Text/../Text/ch050.xhtml", "the later item");
  Open(builder);
  // Written on several threads, the two would race, and the earlier could win some runs: each
  // extraction is one more chance for that to show.
  for (int run = 1; run <= 4; ++run) {
    EXPECT_EQ(Extract(), "");
    EXPECT_EQ(ReadFile(Source("Text/ch050.xhtml")), "the later item") << "extraction " << run;
  }
}

// Damage in several places of a book of many files: the failure reported is the first in the
// manifest's order, the bar stops before it, and the source folder is left exactly as it was.
TEST_F(ExtractionTest, InABookOfManyFilesTheFirstFailureInOrderIsReportedAndAllIsTakenBack) {
  const auto wrong_crc = [](EpubBuilder& builder, const std::string& entry) {
    builder.Add(entry, "damaged", zip::kDeflated).central.crc32 ^= 1;
  };
  const auto bad_deflate = [](EpubBuilder& builder, const std::string& entry) {
    zip::Entry& added = builder.Add(entry, zip::DeflateFailingHalfway(), 99);
    added.local.method = added.central.method = zip::kDeflated;
  };
  struct Case {
    const char* what;
    std::map<int, std::function<void(EpubBuilder&, const std::string&)>> damage;
    // When set, a file of this name is put into the source folder before extraction, so that the
    // folder of the same name cannot be made.
    const char* file_where_a_folder_goes;
    const char* message;
    // Also the number of positions expected, as the bar starts at 0: a failure at 8 leaves 0 to 7.
    int first_failed;
  };
  // In the third case chapters 8 and 9 are tiny and can fail while the 1.5 MB chapter 7 is still
  // being written. The bar must nevertheless reach 7, and the error of 8 must be chosen over that
  // of 9. In the folder cases 290 is the first chapter in "Notes".
  const Case cases[] = {
      {"bad deflate data late", {{250, bad_deflate}}, nullptr, "data error", 250},
      {"a wrong CRC before bad data",
       {{151, wrong_crc}, {250, bad_deflate}},
       nullptr,
       "CRC Error in \"OEBPS/Text/ch151.xhtml\"",
       151},
      {"bad data right after the big chapter",
       {{8, bad_deflate}, {9, wrong_crc}},
       nullptr,
       "data error",
       8},
      {"a folder that cannot be made", {}, "Notes", "Cannot create the output folder \"", 290},
      {"a wrong CRC before a folder that cannot be made",
       {{3, wrong_crc}},
       "Notes",
       "CRC Error in \"OEBPS/Text/ch003.xhtml\"",
       3},
  };
  for (const Case& c : cases) {
    for (const bool earlier_conversion : {false, true}) {
      TempFolder folder;
      WriteFile(folder.Path("book.epub"), ManyFiles::Book(c.damage).Bytes());
      Book book;
      OpenEpub(book, folder.Path("book.epub"));
      const std::string source = folder.Path("src/");
      if (earlier_conversion) {
        // Old versions of chapters 1, 4, 7 and so on up to 289, so that replaced and new files are
        // mixed. Stopping before 290 keeps "Notes" free: an old file in it would make it a folder,
        // and the file of that name could not be written below.
        for (int n = 1; n < 290; n += 3) {
          WriteFile(source + test::Native(ManyFiles::Href(n)), "old " + std::to_string(n));
        }
      }
      if (c.file_where_a_folder_goes != nullptr) {
        WriteFile(source + c.file_where_a_folder_goes, "a file");
      }
      const auto before = test::Snapshot(folder.path());
      RecordingProgress progress;
      const std::string message = ExtractionFailure(book, source, progress);
      const std::string context = std::string(c.what) + (earlier_conversion ? ", over" : "");
      EXPECT_TRUE(message.starts_with(c.message)) << context << ": " << message;
      // A plain comparison, since EXPECT_EQ would print both snapshots of a folder with hundreds
      // of files.
      EXPECT_TRUE(test::Snapshot(folder.path()) == before) << context;
      std::vector<int> expected_positions;
      for (int n = 0; n < c.first_failed; ++n) expected_positions.push_back(n);
      EXPECT_EQ(progress.positions, expected_positions) << context;
    }
  }
}

// An item may be extracted, skipped or refused with one of the messages below; what counts is
// where files end up. Each archive holds an entry that the href might be taken to mean, so the
// target path is put to the test and not just the lookup.
TEST_F(ExtractionTest, NothingIsWrittenOutsideTheSourceFolder) {
  struct Case {
    const char* href;
    const char* entry;  // present in the archive
  };
  const Case cases[] = {
      {"../../outside.txt", "OEBPS/../../outside.txt"},
      {"..\\..\\outside.txt", "OEBPS/../../outside.txt"},
      {"../../../outside.txt", "outside.txt"},
      {"/../outside.txt", "outside.txt"},
      {"%2e%2e/%2e%2e/outside.txt", "outside.txt"},
      {"%2E%2E%2F%2E%2E%2Foutside.txt", "outside.txt"},
      {"/etc/outside.txt", "etc/outside.txt"},
      {"C:/outside.txt", "OEBPS/C:/outside.txt"},
      {"C:\\outside.txt", "OEBPS/C:/outside.txt"},
      {"\\\\server\\share\\outside.txt", "OEBPS///server/share/outside.txt"},
      {"//server/share/outside.txt", "OEBPS///server/share/outside.txt"},
      {"a/../../../outside.txt", "OEBPS/a/../../../outside.txt"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    EpubBuilder builder("OEBPS/p.opf", PackageXml("", Item("x", c.href)));
    builder.Add(c.entry, "escaped");
    WriteFile(folder.Path("book.epub"), builder.Bytes());
    Book book;
    OpenEpub(book, folder.Path("book.epub"));
    RecordingProgress progress;
    // Three folders deep, so that climbing out stays within the part that is searched: from here
    // "../../../outside.txt" would land directly in the test's folder.
    const std::string source = folder.Path("deep/er/src/");
    try {
      ExtractManifestFiles(book, source, progress);
    } catch (const std::exception& error) {
      // A folder named "C:" inside the source folder is none that Windows can hold.
      const std::string message = error.what();
      EXPECT_TRUE(message == "The specified file was not found" ||
                  (platform::kNativePathStyle == platform::PathStyle::kWindows &&
                   message == "\"OEBPS/C:/outside.txt\" is not a valid file name on Windows: "
                              "\"C:\" holds the character \":\""))
          << c.href << ": " << message;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
      const std::string path = Utf8FromPath(entry.path());
      // Folders are passed over because "deep" and "deep/er" rightly lie outside the source
      // folder. The book is the one file allowed there.
      if (entry.is_regular_file() && path != folder.Path("book.epub")) {
        EXPECT_TRUE(path.starts_with(source)) << c.href << " wrote " << path;
      }
    }
  }
}

TEST_F(ExtractionTest, SkippedItemsDoNotMoveTheBar) {
  EpubBuilder builder("OEBPS/p.opf",
                      PackageXml("", Item("a", "../../out.txt") + Item("b", "http://x/y.css") +
                                         Item("c", "c.xhtml")));
  // The entry exists under the name that the href gives, so item "a" is skipped for where it leads
  // and not for want of an entry.
  builder.Add("OEBPS/../../out.txt", "x");
  builder.Add("OEBPS/c.xhtml", "C");
  Open(builder);
  EXPECT_EQ(Extract(), "");
  EXPECT_EQ(progress_.maximum, 2);
  // Items a and b hold numbers 0 and 1 and are passed over without an error, so the one position
  // reported is that of c. The maximum of 2 still counts them.
  EXPECT_EQ(progress_.positions, std::vector<int>{2});
}

TEST_F(ExtractionTest, HrefsAreUrlsWhenTheLiteralNameIsMissing) {
  // Item a needs "%20" decoded and "#start" dropped. Items b and c point to nothing inside the
  // book and are passed over. Item d needs its dot segments resolved and "%C3%A9" decoded to the
  // two UTF-8 bytes of "é".
  EpubBuilder builder("OEBPS/p.opf", PackageXml("", Item("a", "My%20Chapter.xhtml#start") +
                                                        Item("b", "https://example.com/font.woff") +
                                                        Item("c", "data:text/plain,hi") +
                                                        Item("d", "./Text/../caf%C3%A9.xhtml")));
  builder.Add("OEBPS/My Chapter.xhtml", "A");
  builder.Add("OEBPS/caf\xC3\xA9.xhtml", "D").Utf8();
  Open(builder);
  EXPECT_EQ(Extract(), "");
  EXPECT_EQ(ReadFile(Source("My Chapter.xhtml")), "A");
  EXPECT_EQ(ReadFile(Source("caf\xC3\xA9.xhtml")), "D");
  // The web and data addresses have no part in finding the root, which stays the package's folder.
  EXPECT_EQ(book_.manifest.content_root, "OEBPS/");
}

TEST_F(ExtractionTest, ContentRootRisesAboveThePackageFolderWhenItemsLieAbove) {
  EpubBuilder builder("OEBPS/content.opf",
                      PackageXml("", Item("a", "../Text/ch1.xhtml") + Item("b", "../Images/a.jpg") +
                                         Item("c", "nav.xhtml")));
  builder.Add("Text/ch1.xhtml", "1");
  builder.Add("Images/a.jpg", "J");
  builder.Add("OEBPS/nav.xhtml", "N");
  Open(builder);
  // The root is known once the book is open. The items lie in "Text/", "Images/" and "OEBPS/",
  // which share no folder, so nav.xhtml keeps its "OEBPS/" on disk.
  EXPECT_EQ(book_.manifest.content_root, "");
  EXPECT_EQ(Extract(), "");
  EXPECT_EQ(ReadFile(Source("Text/ch1.xhtml")), "1");
  EXPECT_EQ(ReadFile(Source("Images/a.jpg")), "J");
  EXPECT_EQ(ReadFile(Source("OEBPS/nav.xhtml")), "N");
}

TEST_F(ExtractionTest, ContentRootIsTheDeepestCommonFolder) {
  EpubBuilder builder("book/OEBPS/content.opf",
                      PackageXml("", Item("a", "../Images/a.jpg") + Item("c", "nav.xhtml")));
  builder.Add("book/Images/a.jpg", "J");
  builder.Add("book/OEBPS/nav.xhtml", "N");
  Open(builder);
  // "book/Images/" and "book/OEBPS/" share only "book/". That part is cut off, so
  // "book/Images/a.jpg" is written as "Images/a.jpg".
  EXPECT_EQ(book_.manifest.content_root, "book/");
  EXPECT_EQ(Extract(), "");
  EXPECT_EQ(ReadFile(Source("Images/a.jpg")), "J");
  EXPECT_EQ(ReadFile(Source("OEBPS/nav.xhtml")), "N");
}

TEST_F(ExtractionTest, BackslashHrefsKeepTheirNameAndLandInSubfolders) {
  EpubBuilder builder("OEBPS/p.opf", PackageXml("", Item("a", "Text\\ch1.xhtml")));
  builder.Add("OEBPS/Text/ch1.xhtml", "1");
  Open(builder);
  ASSERT_EQ(book_.manifest.items.size(), 1u);
  // The manifest keeps the href's backslash as written; only the lookup of the entry and the path
  // on disk treat it as a separator.
  EXPECT_EQ(book_.manifest.items[0].relative_name, "Text\\ch1.xhtml");
  EXPECT_EQ(Extract(), "");
  EXPECT_EQ(ReadFile(Source("Text/ch1.xhtml")), "1");
}

TEST_F(ExtractionTest, NamespacedManifestAndItems) {
  const std::string package =
      "<opf:package xmlns:opf=\"http://www.idpf.org/2007/opf\"><opf:manifest>"
      "<opf:item id=\"a\" href=\"a.xhtml\"/><x:item xmlns:x=\"urn:other\" href=\"b.xhtml\"/>"
      "</opf:manifest></opf:package>";
  EpubBuilder builder("p.opf", package);
  builder.Add("a.xhtml", "A");
  builder.Add("b.xhtml", "B");
  Open(builder);
  EXPECT_EQ(Extract(), "");
  // The archive does hold b.xhtml, so it is left out because its element, though also called
  // "item", has another prefix and namespace.
  EXPECT_EQ(Written(), (std::vector<std::string>{"out", "out/src", "out/src/a.xhtml"}));
}

TEST_F(ExtractionTest, FileWhereAFolderIsNeeded) {
  EpubBuilder builder("p.opf", PackageXml("", Item("a", "Text/a.xhtml")));
  builder.Add("Text/a.xhtml", "A");
  Open(builder);
  WriteFile(Source("Text"), "a file");
  // The folder is named by its full path with the closing separator, the file by its path below
  // the source folder.
  EXPECT_EQ(Extract(), "Cannot create the output folder \"" + Source("Text/") +
                           "\" for the file \"" + test::Native("Text/a.xhtml") + "\"");
}

TEST_F(ExtractionTest, FolderWhereTheFileGoes) {
  EpubBuilder builder("p.opf", PackageXml("", Item("a", "a.xhtml")));
  builder.Add("a.xhtml", "A");
  Open(builder);
  fs::create_directories(Source("a.xhtml"));
  const std::string message = Extract();
  EXPECT_TRUE(message.starts_with("Cannot create file \"" + Source("a.xhtml") + "\". ")) << message;
  // The folder is empty, so a plain remove while cleaning up would have deleted it. What was there
  // before has to stay.
  EXPECT_TRUE(fs::is_directory(Source("a.xhtml")));
}

TEST_F(ExtractionTest, RunsAgainAfterAFailure) {
  EpubBuilder builder("p.opf", PackageXml("", Item("a", "a.xhtml")));
  builder.Add("a.xhtml", "A");
  Open(builder);
  fs::create_directories(Source("a.xhtml"));
  EXPECT_NE(Extract(), "");
  // fs::remove throws on a folder that is not empty, so this also requires that the failed run
  // left nothing inside. The same open book is then used again.
  fs::remove(Source("a.xhtml"));
  EXPECT_EQ(Extract(), "");
  EXPECT_EQ(ReadFile(Source("a.xhtml")), "A");
}

}  // namespace
}  // namespace lintwick::epub
