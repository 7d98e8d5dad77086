// lintwick-cli convert of several books: each all or nothing on its own, a line for each, a
// summary and the status; places that two books would share refused before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "tests/cli/run_cli.h"
#include "tests/support/epub_builder.h"
#include "tests/support/temp_folder.h"

namespace lintwick::cli {
namespace {

using test::EpubBuilder;
using test::Item;

using test::InJson;
using test::Outcome;
using test::RunCommand;

// Splits at newlines. The newline that ends the text adds no empty entry, so the number of entries
// is the number of lines printed. Empty text gives an empty vector, which is why callers assert
// the size before they use back() or an index.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Takes its argument by value, so the caller's list keeps the printed order. Tests use it where
// several jobs may finish in any order, and then compare against a list written in sorted order.
std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The spine is fixed and refers to the ids "a" and "b", so the items passed in must declare both.
// Further items are listed in the manifest without being in the spine.
std::string Package(const std::string& items) {
  return "<package xmlns=\"http://www.idpf.org/2007/opf\"><metadata "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>T</dc:title></metadata>"
         "<manifest>" +
         items + "</manifest><spine><itemref idref=\"a\"/><itemref idref=\"b\"/></spine></package>";
}

// A book of two chapters, or one that fails in its own way.
enum class Kind { kGood, kNotAnEpub, kMissingItem, kEncrypted };

// Starts from one good book and leaves out or adds a single entry for each kind, so that a failing
// book differs from a good one in just the thing under test. Only kNotAnEpub skips the builder
// altogether.
void WriteBook(const std::string& path, Kind kind) {
  if (kind == Kind::kNotAnEpub) {
    test::WriteFile(path, "plain text, no zip archive");
    return;
  }
  // The hrefs are relative to the folder of the package file, so "Text/a.xhtml" means the entry
  // "OEBPS/Text/a.xhtml" that is added below.
  EpubBuilder builder("OEBPS/content.opf",
                      Package(Item("a", "Text/a.xhtml") + Item("b", "Text/b.xhtml")));
  builder.Add("OEBPS/Text/a.xhtml", "A");
  // The manifest names "b" in every case. Leaving out only the entry makes a book that opens and
  // parses but points at something the archive does not hold.
  if (kind != Kind::kMissingItem) builder.Add("OEBPS/Text/b.xhtml", "B");
  if (kind == Kind::kEncrypted) {
    // The chapter's bytes stay plain; it is this declaration alone that makes the book count as
    // encrypted. The URI is given from the root of the archive, with "OEBPS/", while the failure
    // line tested below names the chapter as "Text/b.xhtml".
    builder.Add("META-INF/encryption.xml",
                "<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
                "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData>"
                "<enc:EncryptionMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#aes128-cbc\"/>"
                "<enc:CipherData><enc:CipherReference URI=\"OEBPS/Text/b.xhtml\"/>"
                "</enc:CipherData></enc:EncryptedData></encryption>");
  }
  test::WriteFile(path, builder.Bytes());
}

// GoogleTest builds a new fixture for each test, so each one works in its own folder and leaves no
// books or projects for the next.
class BatchTest : public ::testing::Test {
 protected:
  // Returns the full path because the command prints a book as it was named on the command line,
  // and the tests build their expected lines from the same string. A name may hold a subfolder, as
  // in "one/Alice.epub"; the tests create that folder first.
  std::string Book(const std::string& name, Kind kind = Kind::kGood) {
    const std::string path = folder_.Path(name);
    WriteBook(path, kind);
    return path;
  }
  // Takes the book's name without its extension. It looks for the project file first, then reads
  // the second chapter from the source folder: "B" is what WriteBook put there, so a file that is
  // empty or mixed up with the first chapter does not pass.
  bool Converted(const std::string& stem) {
    return std::filesystem::is_regular_file(folder_.Path(stem + ".wfpx")) &&
           test::ReadFile(folder_.Path(stem + "Source/Text/b.xhtml")) == "B";
  }
  test::TempFolder folder_;
};

// Puts the three failing books between two good ones, so that the last good book shows the batch
// went on after failures. Any failure makes the status of the whole run kExitFailure, even though
// two books were converted.
TEST_F(BatchTest, EachBookIsConvertedOrFailsOnItsOwn) {
  const std::string good1 = Book("Good1.epub");
  const std::string text = Book("Text.epub", Kind::kNotAnEpub);
  const std::string missing = Book("Missing.epub", Kind::kMissingItem);
  const std::string locked = Book("Locked.epub", Kind::kEncrypted);
  const std::string good2 = Book("Good2.epub");
  for (const char* jobs : {"1", "3"}) {
    // Without this the second pass could find the chapters written by the first and pass without
    // having written any. On the first pass there is nothing to remove, which remove_all accepts.
    std::filesystem::remove_all(folder_.Path("Good1Source"));
    std::filesystem::remove_all(folder_.Path("Good2Source"));
    const Outcome outcome =
        RunCommand({"convert", good1, text, missing, locked, good2, "-j", jobs});
    EXPECT_EQ(outcome.status, kExitFailure) << jobs;
    const std::vector<std::string> lines = Lines(outcome.out);
    // Five books and the summary. It has to be an ASSERT, since the lines below call back() and
    // index into the list.
    ASSERT_EQ(lines.size(), 6u) << outcome.out;
    EXPECT_EQ(lines.back(), "2 converted, 3 failed");
    // Written in sorted order: "converted" comes before "failed", then Good1, Good2, and Locked,
    // Missing, Text. An entry that ends in "*" is compared only up to the star.
    const std::vector<std::string> expected = {
        "converted " + good1 + ": " + folder_.Path("Good1.wfpx") + ", 2 files",
        "converted " + good2 + ": " + folder_.Path("Good2.wfpx") + ", 2 files",
        "failed " + locked +
            ": This book is protected by encryption (DRM) and cannot be converted: Text/b.xhtml",
        "failed " + missing +
            ": The specified file was not found: the manifest item \"b\" "
            "(href \"Text/b.xhtml\") names the entry \"OEBPS/Text/b.xhtml\", which the book does "
            "not hold",
        "failed " + text + ": Invalid ePUB file or cannot access it: *",
    };
    // The summary is taken off before sorting. It begins with the digit "2", which sorts before
    // "converted", and would otherwise move to the front and shift every index by one.
    const std::vector<std::string> got = Sorted({lines.begin(), lines.end() - 1});
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (expected[i].ends_with("*")) {
        // Drops the star and compares the rest as a prefix, so the cause after "cannot access it:
        // " is left open here.
        EXPECT_TRUE(got[i].starts_with(expected[i].substr(0, expected[i].size() - 1))) << got[i];
      } else {
        EXPECT_EQ(got[i], expected[i]);
      }
    }
    // With one job the lines come in the order of the command line, so the first is Good1's. With
    // three jobs no order is expected. The std::string makes this a comparison of text; two const
    // char* would be compared as pointers.
    if (jobs == std::string("1")) {
      EXPECT_EQ(lines[0], expected[0]) << "in the books' order";
    }
    EXPECT_TRUE(Converted("Good1"));
    EXPECT_TRUE(Converted("Good2"));
    for (const char* failed : {"Text", "Missing", "Locked"}) {
      // Missing.epub and Locked.epub both hold a readable first chapter, yet neither may leave a
      // project or even a source folder behind: a book is converted whole or not at all.
      EXPECT_FALSE(std::filesystem::exists(folder_.Path(std::string(failed) + ".wfpx"))) << failed;
      EXPECT_FALSE(std::filesystem::exists(folder_.Path(std::string(failed) + "Source"))) << failed;
    }
  }
}

// The template is shared by the whole batch, but its failure is told once for each book. Without
// --fail-fast the second book is still tried, which gives two failed lines and the summary.
TEST_F(BatchTest, ATemplateThatIsNoProjectFailsEveryBookAndWritesNothing) {
  test::WriteFile(folder_.Path("bad.wfpx"), "not a template");
  const std::string a = Book("A.epub");
  const std::string b = Book("B.epub");
  // One job keeps the books' order, so that lines[0] is sure to be about A.
  const Outcome outcome =
      RunCommand({"convert", a, b, "--template", folder_.Path("bad.wfpx"), "-j", "1"});
  EXPECT_EQ(outcome.status, kExitFailure);
  const std::vector<std::string> lines = Lines(outcome.out);
  ASSERT_EQ(lines.size(), 3u) << outcome.out;
  EXPECT_TRUE(lines[0].starts_with("failed " + a + ": ")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with("(in the template \"" + folder_.Path("bad.wfpx") + "\")"))
      << lines[0];
  EXPECT_EQ(lines[2], "0 converted, 2 failed");
  for (const char* stem : {"A", "B"}) {
    EXPECT_FALSE(std::filesystem::exists(folder_.Path(std::string(stem) + ".wfpx")));
    EXPECT_FALSE(std::filesystem::exists(folder_.Path(std::string(stem) + "Source")));
  }
}

// A failure on the book's line: its message, then its cause after a colon, or the template
// that the builder's box is about in parentheses.
TEST_F(BatchTest, AFailureIsToldWithItsCauseOnTheBooksLine) {
  test::WriteFile(folder_.Path("bad.wfpx"), "not a template");
  const std::string a = Book("A.epub");
  const std::string not_a_book = Book("Text.epub", Kind::kNotAnEpub);
  // With --json the output is a single object and no summary line follows, so the whole text can
  // be compared.
  const Outcome fatal =
      RunCommand({"convert", a, "--json", "--template", folder_.Path("bad.wfpx")});
  EXPECT_EQ(fatal.status, kExitFailure);
  // A failed book still tells where its project and source would have gone, with zero files and a
  // null report. InJson is applied to the paths because they sit inside JSON strings, where a
  // backslash, for one, must be escaped.
  EXPECT_EQ(fatal.out, "{\"book\": \"" + InJson(a) +
                           "\", \"status\": \"failed\", \"message\": \"Fatal Error: Error: this "
                           "project file is invalid (error: 0A) (in the template \\\"" +
                           InJson(folder_.Path("bad.wfpx")) + "\\\")\", \"project\": \"" +
                           InJson(folder_.Path("A.wfpx")) + "\", \"source\": \"" +
                           InJson(folder_.Path("ASource/")) +
                           "\", \"files\": 0, \"report\": null}\n");
  // Both the book and the template are at fault here. The line tells of the book, so a book that
  // cannot be opened is reported ahead of a template that does not exist.
  const Outcome unopened = RunCommand(
      {"convert", not_a_book, "--recursive", "--template", folder_.Path("missing.wfpx")});
  EXPECT_EQ(unopened.out, "failed " + not_a_book +
                              ": Invalid ePUB file or cannot access it: it is not a zip archive\n"
                              "0 converted, 1 failed\n");
  // The same absent template with a good book, so that now the template is what fails. The message
  // names the template itself and has no "(in the template ...)" after it.
  const Outcome no_template =
      RunCommand({"convert", a, "-j", "1", "--template", folder_.Path("missing.wfpx")});
  EXPECT_EQ(no_template.out, "failed " + a + ": The template file \"" +
                                 folder_.Path("missing.wfpx") +
                                 "\" was not found.\n"
                                 "0 converted, 1 failed\n");
  // A book's failure belongs to its line on standard output; the error stream stays empty.
  EXPECT_EQ(no_template.err, "");
}

// One book with an option that only a batch takes is a batch of one.
TEST_F(BatchTest, OneBookWithAnOptionOfABatchIsABatchOfOne) {
  const std::string a = Book("A.epub");
  const std::string line = "converted " + a + ": " + folder_.Path("A.wfpx") + ", 2 files\n";
  // Each case adds an option of a batch to one good book. The summary line is the sign that it ran
  // as a batch; --quiet drops both the book's line and the summary, leaving only the status.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"convert", a, "--recursive"}, line + "1 converted, 0 failed\n"},
      {{"convert", a, "-j", "1"}, line + "1 converted, 0 failed\n"},
      {{"convert", a, "--fail-fast", "--quiet"}, ""},
  };
  for (const auto& [arguments, out] : cases) {
    const Outcome outcome = RunCommand(arguments);
    EXPECT_EQ(outcome.status, kExitDone) << arguments[2] << outcome.err;
    EXPECT_EQ(outcome.out, out) << arguments[2];
  }
}

// One job and the bad book first make the result certain: the failure is known before A could
// start. With more jobs A or B might already be under way.
TEST_F(BatchTest, FailFastStartsNoBookAfterAFailure) {
  const std::string bad = Book("Bad.epub", Kind::kNotAnEpub);
  const std::string a = Book("A.epub");
  const std::string b = Book("B.epub");
  const Outcome outcome = RunCommand({"convert", bad, a, b, "-j", "1", "--fail-fast"});
  EXPECT_EQ(outcome.status, kExitFailure);
  const std::vector<std::string> lines = Lines(outcome.out);
  // Books that were never started get no line of their own. They show only in the summary, whose
  // counts still add up to the three books given: 0 + 1 + 2.
  ASSERT_EQ(lines.size(), 2u) << outcome.out;
  EXPECT_EQ(lines[1], "0 converted, 1 failed, 2 not started");
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("A.wfpx")));
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("B.wfpx")));
}

TEST_F(BatchTest, IntoAFolderNamesEachBooksPlacesThere) {
  std::filesystem::create_directories(folder_.Path("out"));
  const std::string a = Book("A.epub");
  const std::string b = Book("B.epub");
  const Outcome outcome =
      RunCommand({"convert", a, b, "--into", folder_.Path("out"), "-j", "2", "--json"});
  EXPECT_EQ(outcome.status, kExitDone) << outcome.err;
  // Two jobs may finish in either order. The lines differ first in the book's path, so after
  // sorting A's comes first. Two lines for two books also shows that --json prints no summary.
  const std::vector<std::string> lines = Sorted(Lines(outcome.out));
  ASSERT_EQ(lines.size(), 2u) << outcome.out;
  EXPECT_EQ(lines[0], "{\"book\": \"" + InJson(a) +
                          "\", \"status\": \"converted\", \"message\": null, " + "\"project\": \"" +
                          InJson(folder_.Path("out/A.wfpx")) + "\", \"source\": \"" +
                          InJson(folder_.Path("out/ASource/")) +
                          "\", \"files\": 2, \"report\": {\"passed_over\": [], \"fonts\": [], "
                          "\"mended\": [], \"content_root\": null}}");
  // The second book is checked on disk, since only A's line is compared in full.
  EXPECT_EQ(test::ReadFile(folder_.Path("out/BSource/Text/a.xhtml")), "A");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.Path("out/B.wfpx")));
}

TEST_F(BatchTest, BooksThatWouldShareAPlaceAreRefusedBeforeAnythingIsWritten) {
  std::filesystem::create_directories(folder_.Path("one"));
  std::filesystem::create_directories(folder_.Path("two"));
  std::filesystem::create_directories(folder_.Path("out"));
  // Two books of one name in different folders. Each would normally get its project beside itself;
  // it is --into that brings both to "out/Alice.wfpx".
  const std::string first = Book("one/Alice.epub");
  const std::string second = Book("two/Alice.epub");
  const std::string other = Book("Other.epub");
  const auto before = test::Snapshot(folder_.path());
  // The book that clashes with nothing is given first on purpose. Were the places checked one book
  // at a time, it would already be converted when the clash was found, and the snapshot below
  // would differ.
  const Outcome outcome =
      RunCommand({"convert", other, first, second, "--into", folder_.Path("out")});
  // A clash is an error in the command, not a failed book: it gives kExitUsage, nothing on
  // standard output and one message that names both books and the shared place.
  EXPECT_EQ(outcome.status, kExitUsage);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "lintwick-cli: \"" + first + "\" and \"" + second +
                             "\" would both be converted into \"" + folder_.Path("out/Alice.wfpx") +
                             "\"; nothing was converted\n");
  EXPECT_EQ(test::Snapshot(folder_.path()), before);
  // The same book named twice meets itself.
  EXPECT_EQ(RunCommand({"convert", other, other}).status, kExitUsage);
}

// Each book's line tells what its conversion would write, or why it would fail with the words
// the conversion then uses; nothing is written, and the status is the conversion's.
TEST_F(BatchTest, ADryRunTellsWhatEachConversionWouldDoAndWritesNothing) {
  const std::string fresh = Book("Fresh.epub");
  const std::string again = Book("Again.epub");
  const std::string missing = Book("Missing.epub", Kind::kMissingItem);
  // Sets up a book with an earlier conversion, then changes its source folder so that each count
  // of the plan is 1: a.xhtml is removed and would be new, b.xhtml is still there and would be
  // replaced, and notes.txt is not the book's and would be left alone.
  ASSERT_EQ(RunCommand({"convert", again, "--quiet"}).status, kExitDone);
  std::filesystem::remove(folder_.Path("AgainSource/Text/a.xhtml"));
  test::WriteFile(folder_.Path("AgainSource/notes.txt"), "mine");
  // Taken after the set-up, so that any difference later can only come from the dry runs.
  const auto before = test::Snapshot(folder_.path());

  const Outcome dry = RunCommand({"convert", fresh, again, missing, "--dry-run"});
  EXPECT_EQ(dry.status, kExitFailure);
  const std::vector<std::string> lines = Lines(dry.out);
  ASSERT_EQ(lines.size(), 4u) << dry.out;
  EXPECT_EQ(lines.back(), "2 would be converted, 1 would fail; nothing was written");
  const std::string missing_words =
      "The specified file was not found: the manifest item \"b\" (href \"Text/b.xhtml\") names "
      "the entry \"OEBPS/Text/b.xhtml\", which the book does not hold";
  // In sorted order again: "would convert" before "would fail", and Again before Fresh. The failed
  // book's words are shared with the real run below, so the two cannot drift apart unnoticed.
  EXPECT_EQ(Sorted({lines.begin(), lines.end() - 1}),
            (std::vector<std::string>{
                "would convert " + again + ": " + folder_.Path("Again.wfpx") +
                    " (replaced), 1 new file, 1 replaced, 1 left alone",
                "would convert " + fresh + ": " + folder_.Path("Fresh.wfpx") +
                    " (new), 2 new files, 0 replaced, 0 left alone",
                "would fail " + missing + ": " + missing_words,
            }));
  EXPECT_EQ(test::Snapshot(folder_.path()), before);

  const Outcome json = RunCommand({"convert", fresh, "--json", "--dry-run"});
  EXPECT_EQ(json.status, kExitDone);
  EXPECT_TRUE(json.out.starts_with("{\"book\": \"" + InJson(fresh) +
                                   "\", \"status\": \"would convert\", \"message\": null, "))
      << json.out;
  // "files" is the new and the replaced files together, here 2 + 0. A search is enough, since what
  // the report holds is not the point here.
  EXPECT_NE(json.out.find(", \"files\": 2, \"plan\": {\"project_exists\": false, "
                          "\"source_exists\": false, \"new_files\": 2, \"replaced_files\": 0, "
                          "\"files_left_alone\": 0}, \"report\": {"),
            std::string::npos)
      << json.out;
  EXPECT_EQ(test::Snapshot(folder_.path()), before);

  // The same books without --dry-run. The status and the reason for the failure must agree with
  // what was foretold, and the "2 files" of Again are its 1 new and 1 replaced.
  const Outcome real = RunCommand({"convert", fresh, again, missing});
  EXPECT_EQ(real.status, dry.status);
  const std::vector<std::string> real_lines = Lines(real.out);
  ASSERT_EQ(real_lines.size(), 4u) << real.out;
  EXPECT_EQ(Sorted({real_lines.begin(), real_lines.end() - 1}),
            (std::vector<std::string>{
                "converted " + again + ": " + folder_.Path("Again.wfpx") + ", 2 files",
                "converted " + fresh + ": " + folder_.Path("Fresh.wfpx") + ", 2 files",
                "failed " + missing + ": " + missing_words,
            }));
  EXPECT_TRUE(Converted("Again"));
  // The file counted as left alone has indeed kept its content through the real conversion.
  EXPECT_EQ(test::ReadFile(folder_.Path("AgainSource/notes.txt")), "mine");
}

TEST_F(BatchTest, ADryRunOfBooksThatWouldShareAPlaceIsRefusedAsTheConversion) {
  std::filesystem::create_directories(folder_.Path("one"));
  std::filesystem::create_directories(folder_.Path("two"));
  const std::string first = Book("one/Alice.epub");
  const std::string second = Book("two/Alice.epub");
  const auto before = test::Snapshot(folder_.path());
  // The dry run goes first, and its message is compared with the real run's instead of being
  // spelled out, so the two must stay the same whatever the wording.
  const Outcome dry =
      RunCommand({"convert", first, second, "--into", folder_.path().string(), "--dry-run"});
  const Outcome real = RunCommand({"convert", first, second, "--into", folder_.path().string()});
  EXPECT_EQ(dry.status, kExitUsage);
  EXPECT_EQ(dry.err, real.err);
  EXPECT_EQ(test::Snapshot(folder_.path()), before);
}

TEST_F(BatchTest, OptionsThatNameOneBooksPlacesAreRefusedWithSeveral) {
  const std::string a = Book("A.epub");
  const std::string b = Book("B.epub");
  // Each of these options holds one value, which could not apply to two books. The value "x" does
  // not matter, as the command is refused for the number of books.
  for (const char* option : {"--project", "--exe", "--source", "--title", "--author"}) {
    const Outcome outcome = RunCommand({"convert", a, b, option, "x"});
    EXPECT_EQ(outcome.status, kExitUsage) << option;
    EXPECT_TRUE(outcome.err.starts_with("lintwick-cli: " + std::string(option) +
                                        " names one book's paths or metadata: give one book"))
        << outcome.err;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("A.wfpx")));
}

TEST_F(BatchTest, AFolderGivesTheBooksBelowItWithRecursive) {
  std::filesystem::create_directories(folder_.Path("shelf/deeper"));
  Book("shelf/A.epub");
  // The extension is in capitals to show that the search takes it in either case. The project
  // still gets the stem: "B.EPUB" gives "B.wfpx" in the book's own subfolder.
  Book("shelf/deeper/B.EPUB");
  test::WriteFile(folder_.Path("shelf/notes.txt"), "not a book");
  // A folder by itself is refused as a wrong command; only --recursive allows the search below it.
  const Outcome without = RunCommand({"convert", folder_.Path("shelf")});
  EXPECT_EQ(without.status, kExitUsage);
  const Outcome outcome = RunCommand({"convert", folder_.Path("shelf"), "--recursive"});
  EXPECT_EQ(outcome.status, kExitDone) << outcome.err;
  // notes.txt is passed over in the search, so it is not counted as a failed book.
  EXPECT_EQ(Lines(outcome.out).back(), "2 converted, 0 failed");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.Path("shelf/deeper/B.wfpx")));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.Path("shelf/A.wfpx")));
}

#ifndef _WIN32
// A link to a folder is passed over: one back up would lead the walk round in a circle, one out
// of the folder would convert books, and write projects, outside it. A link to a book is the
// book.
TEST_F(BatchTest, RecursiveFollowsNoLinkToAFolder) {
  std::filesystem::create_directories(folder_.Path("shelf/deeper"));
  std::filesystem::create_directories(folder_.Path("outside"));
  const std::string a = Book("shelf/A.epub");
  Book("outside/Out.epub");
  Book("outside/Linked.epub");
  // A relative target is resolved from the folder that holds the link, so "up" leads back to
  // "shelf" and would make the circle.
  std::filesystem::create_directory_symlink("..", folder_.Path("shelf/deeper/up"));
  std::filesystem::create_directory_symlink(folder_.Path("outside"), folder_.Path("shelf/out"));
  // The link has another name than the book it leads to, so the output tells which is used: the
  // project is L.wfpx beside the link, not Linked.wfpx in "outside".
  std::filesystem::create_symlink(folder_.Path("outside/Linked.epub"),
                                  folder_.Path("shelf/deeper/L.epub"));
  const std::string linked = folder_.Path("shelf/deeper/L.epub");

  const Outcome outcome = RunCommand({"convert", folder_.Path("shelf"), "--recursive", "-j", "1"});
  EXPECT_EQ(outcome.status, kExitDone) << outcome.err;
  // With one job the order is fixed and the whole text can be compared. That also shows A is
  // converted once, not a second time by way of "up".
  EXPECT_EQ(outcome.out, "converted " + a + ": " + folder_.Path("shelf/A.wfpx") +
                             ", 2 files\nconverted " + linked + ": " +
                             folder_.Path("shelf/deeper/L.wfpx") +
                             ", 2 files\n2 converted, 0 failed\n");
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("outside/Out.wfpx")));
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("outside/OutSource")));
}
#endif

TEST_F(BatchTest, ReportTellsOfOneBookInWords) {
  // Each item but "b" gives one kind of note: a percent-encoded href, a remote address and a path
  // with a dot segment. The entries are added under the names these hrefs come to, "a b.xhtml" and
  // "Styles/style.css".
  EpubBuilder builder(
      "OEBPS/content.opf",
      Package(Item("a", "Text/a%20b.xhtml") + Item("b", "Text/b.xhtml") +
              Item("web", "https://example.com/style.css") + Item("css", "./Styles/style.css")));
  builder.Add("OEBPS/Text/a b.xhtml", "A");
  builder.Add("OEBPS/Text/b.xhtml", "B");
  builder.Add("OEBPS/Styles/style.css", "C");
  test::WriteFile(folder_.Path("R.epub"), builder.Bytes());
  const Outcome outcome = RunCommand({"convert", folder_.Path("R.epub"), "--report", "--quiet"});
  EXPECT_EQ(outcome.status, kExitDone) << outcome.err;
  // Three notes for four items: "b" is read under the very name its href gives, so there is
  // nothing to tell. --quiet silences the line of the conversion but not the report that was asked
  // for.
  EXPECT_EQ(outcome.out,
            "Passed over \"https://example.com/style.css\" (id web): remote\n"
            "Href \"Text/a%20b.xhtml\" (id a) read from \"OEBPS/Text/a b.xhtml\": "
            "percent-decoded\n"
            "Href \"./Styles/style.css\" (id css) read from \"OEBPS/Styles/style.css\": "
            "\"..\" resolved\n");
  // The file on disk takes the decoded name with the space, not the "%20" of the href.
  EXPECT_EQ(test::ReadFile(folder_.Path("RSource/Text/a b.xhtml")), "A");
  const Outcome several =
      RunCommand({"convert", folder_.Path("R.epub"), folder_.Path("R.epub"), "--report"});
  EXPECT_EQ(several.status, kExitUsage);
}

}  // namespace
}  // namespace lintwick::cli
