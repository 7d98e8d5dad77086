/*
 * Runs ProjectBuilder on small books made for the purpose and compares the project archive it
 * writes, or the failure it reports, with what is expected. A test opens a book with OpenBook, may
 * change the inputs or write a template of its own with TemplateWith, then calls Build, which
 * turns exceptions into text. Project then reads the written file back into a map of its entries.
 * A fixed clock, counted GUIDs and an invented view of drive C: make the results repeatable to the
 * byte. Book and inputs live in the fixture, so several builds in one test share them.
 */
#include "project/build_project.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "archive/QFichMag.h"
#include "archive/QFichMagZip.h"
#include "commit/place_hold.h"
#include "commit/transaction.h"
#include "epub/open_epub.h"
#include "platform/text_helpers.h"
#include "project/builtin_template.h"
#include "tests/support/epub_builder.h"
#include "tests/support/fake_guids.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/one_call_deflate.h"
#include "tests/support/shell.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_builder.h"

namespace lintwick::project {
namespace {

namespace fs = std::filesystem;
using archive::TQFichMag;
using archive::TZipFile;
using platform::ReplaceAll;
using test::EpubBuilder;
using test::Item;
using test::Quoted;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// The entries of an archive, by name.
std::map<std::string, std::string> Entries(const std::string& archive_bytes) {
  std::istringstream stream(archive_bytes);
  TZipFile archive;
  archive.LoadFromStream(stream);
  std::map<std::string, std::string> entries;
  for (std::int32_t i = 0; i < archive.Count(); ++i) {
    // Of two entries with one name the later would stay, so the size of the map counts distinct
    // names, and the order in the archive is lost.
    entries[archive.GetName(i)] = archive.GetUncompressed(i);
  }
  return entries;
}

// The built-in template with some entries replaced (an empty text removes the entry).
std::string TemplateWith(const std::map<std::string, std::string>& changes) {
  // Even with no changes the template goes through the loader, the store and the writer, so the
  // result is an archive as this code writes it and not the built-in bytes themselves.
  std::istringstream builtin{std::string(BuiltinTemplate())};
  TZipFile archive;
  archive.LoadFromStream(builtin);
  TQFichMag store;
  store.LoadFromZip(archive);
  for (const auto& [name, bytes] : changes) {
    // Empty text stands for removal, so this helper cannot make an entry that is present but
    // empty.
    if (bytes.empty()) {
      store.DeleteEntry(name);
    } else {
      std::istringstream stream(bytes);
      store.AddEntry(name, &stream);
    }
  }
  std::ostringstream out;
  // The archive that SaveToZip returns is a temporary, which lives until the end of this
  // statement, long enough to be written out.
  store.SaveToZip()->SaveToStream(out);
  return out.str();
}

// Replaces the first occurrence. When `from` is missing the test fails but goes on with the text
// unchanged, so an expectation built on the template cannot quietly stop matching it.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A small book opened in its own folder, with the conversion's inputs beside it.
class BuilderTest : public ::testing::Test {
 protected:
  // The title holds an ampersand and a letter beyond ASCII so that escaping shows in the fields.
  // These are just paths: nothing is created at them here.
  BuilderTest() {
    inputs_.title = "A & B \xC3\xA9";
    inputs_.author = "";
    inputs_.program_path = folder_.Path("MyBook.exe");
    inputs_.project_path = folder_.Path("MyBook.wfpx");
    inputs_.source_folder = folder_.Path("MyBookSource");
  }

  // May be called again within a test, for another package: the new book is written over the
  // earlier one, at the same name.
  void OpenBook(const std::string& package) {
    EpubBuilder builder("OEBPS/content.opf", package);
    // The archive holds these two pages whatever the package lists; the test of the long table of
    // contents names 3000 chapters that have no file.
    builder.Add("OEBPS/Text/cover.xhtml", "cover");
    builder.Add("OEBPS/Text/ch01.xhtml", "one");
    // The opened book holds its file against writers (always so on Windows).
    book_.epub_archive.Close();
    WriteFile(folder_.Path("MyBook.epub"), builder.Bytes());
    epub::OpenEpub(book_, folder_.Path("MyBook.epub"));
  }
  // The manifest lists ch01 first and the spine lists the cover first, so a homepage or a table of
  // contents taken from the manifest's order would show.
  void OpenBook() {
    OpenBook(
        "<package><metadata/><manifest>" + Item("ch01", "Text/ch01.xhtml") +
        Item("cover", "Text/cover.xhtml") +
        "</manifest><spine><itemref idref=\"cover\"/><itemref idref=\"ch01\"/></spine></package>");
  }

  // Writes the project as a conversion does: the builder prepared, the project staged beside
  // its place and, when `commit`, committed. The outcome is "" when written; for a template that
  // cannot serve, "error: " or "fatal: " (its kind) and the message; else "raised: " and the
  // message.
  std::string Build(bool commit = true) {
    // The path view is asked through `this`, so what a test puts into `unreachable_` between two
    // builds counts from the next build on.
    BuilderServices services{clock_, guids_, BuiltinTemplate(), app_data_,
                             [this](std::string_view path) { return WeftpressView(path); }};
    // The order matters: Prepare runs before the hold and the transaction exist, and the
    // transaction needs the hold. Being declared after it, the transaction is also destroyed
    // first. Without a commit it simply goes out of scope, as it does when Write throws, and the
    // tests look at the folder after that.
    try {
      ProjectBuilder builder(inputs_, services);
      builder.Prepare();
      const commit::PlaceHold hold(book_.file_name, inputs_.source_folder, inputs_.project_path);
      commit::Transaction transaction(hold);
      builder.Write(book_, transaction);
      if (commit) transaction.Commit();
      return "";
    } catch (const TemplateFailure& failure) {
      // Handlers are tried in order, so the one that knows the kind of failure stands ahead of the
      // general one.
      const char* kind = failure.kind() == FailureKind::kFatalError ? "fatal: " : "error: ";
      return kind + std::string(failure.what());
    } catch (const std::exception& error) {
      return std::string("raised: ") + error.what();
    }
  }

  // The names in the test's folder, at any depth, that a run writes beside its places: none may
  // stay after a run.
  std::vector<std::string> RunsLeftovers() const {
    // Looks for the marks anywhere in a name, not just at its end. A name with two of them is
    // listed twice, which does no harm where the list is expected to be empty.
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(folder_.path())) {
      const std::string name = platform::Utf8FromPath(entry.path().filename());
      for (const char* mark : {".lwtmp", ".lwjournal", ".lwlock"}) {
        if (name.find(mark) != std::string::npos) left.push_back(name);
      }
    }
    return left;
  }

  // Weftpress's view of the test's folder, as Wine gives it where drive C: leads to the folder
  // above it: the folder is C:\Books. Paths elsewhere, and those in `unreachable_`, it cannot
  // reach.
  std::optional<std::string> WeftpressView(std::string_view path) const {
    // This prefix brings its closing slash, so what remains after it is relative:
    // "MyBookSource/Text" below the folder becomes "C:\Books\MyBookSource\Text".
    const std::string folder = folder_.Path("");
    // `unreachable_` matches whole paths: a file below a folder named there can still be reached.
    if (!path.starts_with(folder) || unreachable_.contains(std::string(path))) return std::nullopt;
    std::string rest(path.substr(folder.size()));
    ReplaceAll(rest, "/", "\\");
    return "C:\\Books\\" + rest;
  }

  // Reads the file anew at each call, from wherever the inputs now point, so it must follow a
  // build that committed.
  std::map<std::string, std::string> Project() const {
    return Entries(ReadFile(inputs_.project_path));
  }

  // Stands first because app_data_ is initialized from it, and because members are destroyed in
  // reverse order: the folder outlives the book opened in it.
  TempFolder folder_;
  epub::Book book_;
  ProjectInputs inputs_;
  test::FixedClock clock_;
  test::CountingGuids guids_;
  // The folder is not created here, and just the test of the contact fields puts a file below it;
  // the other builds run without preferences.
  std::string app_data_ = folder_.Path("appdata");
  std::set<std::string> unreachable_;
};

// The fixed clock's 18 October 2012, 14:20:37 in the short date and long time of the C locale
// (LC_ALL=C, set for this program), as the system formats them.
#ifdef _WIN32
const std::string kRegionalAfternoon = "10/18/2012 2:20:37 PM";
#else
const std::string kRegionalAfternoon = "10/18/2012 14:20:37";
#endif

TEST_F(BuilderTest, WritesTheFourEntriesExactlyAndCopiesTheRest) {
  OpenBook();
  ASSERT_EQ(Build(), "");
  const auto project = Project();
  const auto builtin = Entries(std::string(BuiltinTemplate()));
  // Equal sizes, together with each built-in name being found below, mean that the project has
  // exactly the template's names, with none added.
  ASSERT_EQ(project.size(), builtin.size());
  for (const auto& [name, bytes] : builtin) {
    ASSERT_TRUE(project.contains(name)) << name;
    if (name != "settings.xml" && name != "fields.xml" && name != "toc.xml" &&
        name != "files.xml") {
      EXPECT_EQ(project.at(name), bytes) << name;
    }
  }

  // Every path as Weftpress names it, with the Windows path rules on every system.
  const std::string expected_settings =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<weftpress><mainsettings><WFLanguage>"
      "English</WFLanguage><Version>45000</Version><TypeProject>2</TypeProject><Homepage>"
      "C:\\Books\\MyBookSource\\Text\\cover.xhtml</Homepage><SourceFolder>"
      "C:\\Books\\MyBookSource\\</SourceFolder><DateTime>" +
      kRegionalAfternoon +
      "</DateTime><LiveFolder>true</LiveFolder><SkinName>Charm.skn</SkinName><AppRGUID>"
      "{00000000-0000-0000-0000-000000000002}</AppRGUID><ProjectPath>C:\\Books\\</ProjectPath>"
      "<ProjectFullPath>C:\\Books\\MyBook.wfpx</ProjectFullPath><RelativeHomepage>"
      "Text\\cover.xhtml</RelativeHomepage>"
      "<RelativeProject>MyBookSource</RelativeProject><UniqIDMethod>3</UniqIDMethod>"
      "</mainsettings></weftpress>";
  EXPECT_EQ(project.at("settings.xml"), expected_settings);

  // The order is the spine's, and the pages keep the forward slashes of the book, while the
  // settings above name the same homepage with backslashes. With no titles to take, the path
  // serves as the title.
  EXPECT_EQ(project.at("toc.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<wftoc><node><imageindex>0</imageindex>"
            "<openimgindex>1</openimgindex><title>Text/cover.xhtml</title><page>Text/cover.xhtml"
            "</page></node><node><imageindex>0</imageindex><openimgindex>1</openimgindex><title>"
            "Text/ch01.xhtml</title><page>Text/ch01.xhtml</page></node></wftoc>");
  // The root stays empty although the book has two pages, and no line break follows the
  // declaration, unlike in the settings and the table of contents.
  EXPECT_EQ(project.at("files.xml"),
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?><wffiles><root></root></wffiles>");
  // The declaration takes 45 bytes and the elements 32.
  EXPECT_EQ(project.at("files.xml").size(), 77u);

  // Starts from the template's own fields and changes five of them, so the comparison at the end
  // also proves that the rest of the document is untouched to the byte.
  std::string fields = builtin.at("fields.xml");
  fields = Replaced(fields, "<titre_Text>Sample</titre_Text>",
                    "<titre_Text>A &amp; B &#xE9;</titre_Text>");
  // An empty element gets its text by being opened up into a start and an end tag.
  fields = Replaced(fields, "<tfichdesc_Text/>",
                    "<tfichdesc_Text>A &amp; B &#xE9; - Ebook</tfichdesc_Text>");
  // The whole value gives way to the title, the %DOCTITLE% placeholder included.
  fields = Replaced(fields, "<wintitle_Text>Sample - %DOCTITLE%</wintitle_Text>",
                    "<wintitle_Text>A &amp; B &#xE9;</wintitle_Text>");
  fields = Replaced(fields,
                    "<fich_Text>C:\\Users\\Author\\Documents\\Weftpress Projects\\Sample.exe"
                    "</fich_Text>",
                    "<fich_Text>C:\\Books\\MyBook.exe</fich_Text>");
  // The counting source makes the order of the draws visible: the first GUID lands here and the
  // second in AppRGUID of the settings. Drawing them the other way round would fail both
  // comparisons.
  fields = Replaced(fields, "<pubguid_Text>{8D1E5B47-2C90-4F36-A7B8-5E03C9F14D62}</pubguid_Text>",
                    "<pubguid_Text>{00000000-0000-0000-0000-000000000001}</pubguid_Text>");
  EXPECT_EQ(project.at("fields.xml"), fields);
}

// A spine of thousands of chapters makes a toc.xml of some hundreds of kilobytes, which is
// deflated as it is written: the document and its deflated bytes are what they would be whole.
TEST_F(BuilderTest, ALongTableOfContentsIsWrittenExactly) {
  std::string items;
  std::string spine;
  std::string expected_toc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<wftoc>";
  for (int n = 0; n < 3000; ++n) {
    // The longest texts are "c2999" and "Text/chapter2999.xhtml", 5 and 22 characters, so both
    // buffers have room for them and the terminator.
    char id[16];
    char href[32];
    std::snprintf(id, sizeof id, "c%d", n);
    std::snprintf(href, sizeof href, "Text/chapter%d.xhtml", n);
    items += Item(id, href);
    spine += std::string("<itemref idref=\"") + id + "\"/>";
    // A node with a four-digit chapter takes 141 bytes, and all 3000 together about 420,000, far
    // more than one buffer of usual size.
    expected_toc += "<node><imageindex>0</imageindex><openimgindex>1</openimgindex><title>";
    expected_toc += href;
    expected_toc += "</title><page>";
    expected_toc += href;
    expected_toc += "</page></node>";
  }
  expected_toc += "</wftoc>";
  OpenBook("<package><metadata/><manifest>" + items + "</manifest><spine>" + spine +
           "</spine></package>");
  ASSERT_EQ(Build(), "");
  const auto project = Project();
  // Compares inside EXPECT_TRUE so that a failure prints the size and not two documents of this
  // length.
  EXPECT_TRUE(project.at("toc.xml") == expected_toc) << project.at("toc.xml").size();

  // zlib's own deflating of the whole document in one call, as Weftpress writes it.
  const std::string whole = test::OneCallDeflate(expected_toc);
  // Entries gives unpacked text, so the archive is opened once more to get at the deflated bytes
  // as they are stored.
  std::istringstream archive_bytes(ReadFile(inputs_.project_path));
  TZipFile archive;
  archive.LoadFromStream(archive_bytes);
  std::int32_t toc = 0;
  while (toc < archive.Count() && archive.GetName(toc) != "toc.xml") ++toc;
  // Stops the test when no entry has the name, since the index would then lie past the end of the
  // list below.
  ASSERT_LT(toc, archive.Count());
  // The stored bytes must be the same, not merely unpack to the same text: deflating in pieces may
  // not leave a trace at the seams.
  EXPECT_TRUE(archive.LocalFiles()[static_cast<std::size_t>(toc)].data == whole);
}

TEST_F(BuilderTest, APathThatWeftpressCannotReachIsRefusedBeforeAnythingIsWritten) {
  OpenBook();
  for (const std::string& path :
       {inputs_.project_path, inputs_.program_path, inputs_.source_folder}) {
    // Replaces the set, so one path at a time is out of reach and the message must name that one,
    // in the system's own spelling and not as a path on drive C:.
    unreachable_ = {path};
    EXPECT_EQ(Build(), "raised: Weftpress cannot reach \"" + path +
                           "\": no drive of its Wine prefix leads there. Choose a place on one "
                           "of the prefix's drives, or add a drive for it with winecfg.");
    EXPECT_FALSE(fs::exists(inputs_.project_path)) << path;
  }
}

TEST_F(BuilderTest, IndependentReadersAcceptTheProject) {
  // The tools are run through the shell, so the test is skipped, not failed, where one of them is
  // missing.
  if (!test::HaveTool("python3") || !test::HaveTool("unzip") || !test::HaveTool("xmllint")) {
    GTEST_SKIP() << "python3, unzip or xmllint is not installed";
  }
  OpenBook();
  ASSERT_EQ(Build(), "");
  const std::string project = inputs_.project_path;
  // testzip returns None when the checksums of the entries hold; "is not None" is then False,
  // which sys.exit turns into the exit code 0. The single quotes keep a path with blanks in one
  // piece.
  const std::string zipfile_check =
      "python3 -c \"import sys, zipfile; sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() is not "
      "None)\" '" +
      project + "'";
  EXPECT_EQ(std::system(zipfile_check.c_str()), 0);
  EXPECT_EQ(std::system(("unzip -tq '" + project + "' > /dev/null").c_str()), 0);
  const auto entries = Project();
  for (const char* name : {"settings.xml", "toc.xml", "fields.xml"}) {
    // xmllint reads files, so each entry is first written out beside the project. It checks that
    // the document is well formed, not what it says.
    WriteFile(folder_.Path(std::string("check-") + name), entries.at(name));
    EXPECT_EQ(std::system(
                  ("xmllint --noout '" + folder_.Path(std::string("check-") + name) + "'").c_str()),
              0)
        << name;
  }
}

TEST_F(BuilderTest, TemplateChoiceAndItsFailures) {
  OpenBook();
  WriteFile(folder_.Path("not-a-zip.wfpx"), "plain text");
  std::string bad_crc = TemplateWith({});
  // A local file header has its checksum at offset 14, after 4 bytes of signature and five fields
  // of 2 bytes. The first header starts the archive, so flipping one bit there spoils btnbar.txt,
  // which the expected message names.
  bad_crc[14] ^= 1;  // the first entry's CRC-32
  WriteFile(folder_.Path("bad-crc.wfpx"), bad_crc);
  WriteFile(folder_.Path("no-mainsettings.wfpx"),
            TemplateWith({{"settings.xml", "<?xml version=\"1.0\"?><weftpress/>"}}));
  WriteFile(folder_.Path("no-settings.wfpx"), TemplateWith({{"settings.xml", ""}}));
  // The other four fields that a build fills in are present, so the missing one alone decides the
  // outcome.
  WriteFile(folder_.Path("no-fich.wfpx"),
            TemplateWith({{"fields.xml",
                           "<Configuration><s><titre_Text/><tfichdesc_Text/><wintitle_Text/>"
                           "<pubguid_Text/></s></Configuration>"}}));
  WriteFile(folder_.Path("no-section.wfpx"), TemplateWith({{"fields.xml", "<Configuration/>"}}));
  std::string deep_fields;
  // Wraps from the inside out, so the text begins with 300 start tags of 3 characters. The first
  // 256 fill columns 1 to 768, and the tag that goes too deep starts at column 769, as the
  // messages say.
  for (int level = 0; level < 300; ++level) deep_fields = "<e>" + deep_fields + "</e>";
  WriteFile(folder_.Path("deep-fields.wfpx"), TemplateWith({{"fields.xml", deep_fields}}));
  WriteFile(folder_.Path("deep-settings.wfpx"), TemplateWith({{"settings.xml", deep_fields}}));
  const std::string settings = "<weftpress><mainsettings/></weftpress>";
  // Pads with blanks after the root element, where XML allows them, so just the size changes.
  // `size` must not be below the length of the settings, or the unsigned subtraction wraps round.
  const auto settings_of_size = [&](std::size_t size) {
    return settings + std::string(size - settings.size(), ' ');
  };
  // The pair brackets the limit: 1,048,576 bytes are accepted, one byte more is refused.
  WriteFile(folder_.Path("settings-of-1-MiB.wfpx"),
            TemplateWith({{"settings.xml", settings_of_size(1024 * 1024)}}));
  WriteFile(folder_.Path("settings-beyond-1-MiB.wfpx"),
            TemplateWith({{"settings.xml", settings_of_size(1024 * 1024 + 1)}}));
  test::zip::ZipBuilder bomb;
  // Unpacks to 2.2 billion zeros, more than a signed 32-bit size can hold, from a far smaller
  // file. The expected failure comes from the limit on unpacking, not from the size of the file.
  bomb.AddDeflatedZeros("settings.xml", 2200 * 1000 * 1000ull);
  WriteFile(folder_.Path("bomb.wfpx"), bomb.Bytes());
  fs::create_directories(folder_.Path("a-folder.wfpx"));
  // Larger than a project archive may be: it is not even read.
  WriteFile(folder_.Path("beyond-64-MiB.wfpx"), "");
  // Grows the empty file to 67,108,865 bytes, one beyond the limit, without composing that much
  // text in memory.
  fs::resize_file(platform::PathFromUtf8(folder_.Path("beyond-64-MiB.wfpx")), 64 * 1024 * 1024 + 1);

  // Pairs of template path and outcome. The empty path means the built-in template, and an empty
  // outcome means that a project is written. The prefix is part of the expectation: a broken
  // archive is fatal, an oversized file is an error, and a missing template or unusable XML is
  // raised as an ordinary exception.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      // A template the user names must be there: no silent fall-back on the built-in one.
      {folder_.Path("missing.wfpx"),
       "raised: The template file \"" + folder_.Path("missing.wfpx") + "\" was not found."},
      {folder_.Path("a-folder.wfpx"),
       "raised: The template file \"" + folder_.Path("a-folder.wfpx") + "\" was not found."},
      {folder_.Path("beyond-64-MiB.wfpx"),
       "error: The file \"" + folder_.Path("beyond-64-MiB.wfpx") +
           "\" is larger than 64 MiB, more than a project archive may be"},
      {folder_.Path("not-a-zip.wfpx"), "fatal: Error: this project file is invalid (error: 0A)"},
      {folder_.Path("no-mainsettings.wfpx"),
       "fatal: Error: this project file is invalid (error: 0A)"},
      {folder_.Path("no-settings.wfpx"), "fatal: Error: this project file is invalid (error: 0A)"},
      {folder_.Path("bad-crc.wfpx"),
       "fatal: Error while unpacking project file (Error: \"CRC Error in \"btnbar.txt\"\")"},
      {folder_.Path("no-fich.wfpx"),
       "raised: Error: the fields of this project file are invalid: its fields.xml lacks the "
       "item \"fich_Text\""},
      {folder_.Path("no-section.wfpx"),
       "raised: Error: the fields of this project file are invalid: its fields.xml has no "
       "section of fields"},
      {folder_.Path("deep-fields.wfpx"),
       "raised: Error: the fields of this project file are invalid: its fields.xml cannot be "
       "read: Elements nested deeper than 256 levels at line 1, column 769"},
      {folder_.Path("deep-settings.wfpx"),
       "raised: Error: the settings of this project file are invalid: its settings.xml cannot be "
       "read: Elements nested deeper than 256 levels at line 1, column 769"},
      {folder_.Path("settings-of-1-MiB.wfpx"), ""},
      {folder_.Path("settings-beyond-1-MiB.wfpx"),
       "raised: Error: the settings of this project file are invalid: its settings.xml is larger "
       "than 1 MiB"},
      {folder_.Path("bomb.wfpx"),
       "fatal: Error while unpacking project file (Error: \"The entry \"settings.xml\" unpacks "
       "to more than 64 MiB, more than a project archive may hold\")"},
  };
  for (const auto& [template_path, outcome] : cases) {
    // Clears away the project of an earlier case that succeeded, or the check for existence below
    // would see that one. Removing a file that is not there is no error.
    fs::remove(inputs_.project_path);
    inputs_.template_path = template_path;
    EXPECT_EQ(Build(), outcome) << template_path;
    EXPECT_EQ(fs::exists(inputs_.project_path), outcome.empty()) << template_path;
  }
}

TEST_F(BuilderTest, AWrittenProjectServesAsTemplate) {
  OpenBook();
  ASSERT_EQ(Build(), "");
  // Moved away so that the second build reads its template from one file and writes its project to
  // another.
  fs::rename(inputs_.project_path, folder_.Path("first.wfpx"));
  inputs_.template_path = folder_.Path("first.wfpx");
  ASSERT_EQ(Build(), "");
  const auto first = Entries(ReadFile(folder_.Path("first.wfpx")));
  const auto second = Project();
  ASSERT_EQ(first.size(), second.size());
  // The table of contents and the list of files are compared as well: made anew from the same
  // book, they must come out the same and not grow by what the template already held.
  for (const auto& [name, bytes] : first) {
    if (name == "settings.xml" || name == "fields.xml") continue;  // fresh GUIDs
    EXPECT_EQ(second.at(name), bytes) << name;
  }
}

TEST_F(BuilderTest, SpineAndManifestFailuresWriteNothing) {
  // The spine is looked at first: in the first two cases the manifest is empty too, yet the
  // complaint is about the spine. In the last one the spine names an id that no item has, so there
  // is no page to start from.
  const std::pair<std::string, std::string> cases[] = {
      {"<package><manifest/></package>",
       "raised: Spine element is missing in EPUB definition. Cannot continue."},
      {"<package><manifest/><spine/></package>",
       "raised: Empty spine element in EPUB definition. Cannot continue."},
      {"<package><spine><itemref idref=\"a\"/></spine></package>",
       "raised: Manifest element is missing in EPUB definition. Cannot continue."},
      {"<package><manifest/><spine><itemref idref=\"a\"/></spine></package>",
       "raised: Cannot find the homepage of the EPUB file."},
  };
  for (const auto& [package, outcome] : cases) {
    // Opening succeeds even for these packages; it is the build that refuses them.
    OpenBook(package);
    EXPECT_EQ(Build(), outcome) << package;
    EXPECT_FALSE(fs::exists(inputs_.project_path));
  }
}

TEST_F(BuilderTest, ContactFieldsComeFromWeftpressPreferences) {
  OpenBook();
  const std::string preferences = app_data_ + "/Ostrand Software/Weftpress 4/wfprefer.xml";
  // One preferences file, and the two elements that fields.xml must then contain.
  struct Case {
    const char* what;
    std::string file;  // "" for no preferences file
    const char* mail;
    const char* home;
  };
  // Preferences are optional, so no state of the file may fail the build: a malformed one counts
  // as absent, even for the value that stands before the error. The two values are independent,
  // and an empty one does not keep the other out. The last file is decoded by its declared
  // encoding, and the letters come out as character references, \xB3 as &#x0142;.
  const Case cases[] = {
      {"no file", "", "<mel_Text/>", "<homeurl_Text/>"},
      {"values",
       "<prefs><fenviro><mel_Text>me@example.com</mel_Text><homeurl_Text>"
       "https://example.com/</homeurl_Text></fenviro></prefs>",
       "<mel_Text>me@example.com</mel_Text>", "<homeurl_Text>https://example.com/</homeurl_Text>"},
      {"empty value", "<prefs><fenviro><mel_Text/><homeurl_Text>h</homeurl_Text></fenviro></prefs>",
       "<mel_Text/>", "<homeurl_Text>h</homeurl_Text>"},
      {"no fenviro", "<prefs><other><mel_Text>x</mel_Text></other></prefs>", "<mel_Text/>",
       "<homeurl_Text/>"},
      {"malformed", "<prefs><fenviro><mel_Text>x</fenviro>", "<mel_Text/>", "<homeurl_Text/>"},
      // "\xB3" is U+0142 and "\x9A" U+0161 in windows-1250.
      {"windows-1250",
       "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<prefs><fenviro>"
       "<mel_Text>\xB3ukasz@example.pl</mel_Text><homeurl_Text>https://example.pl/\x9A"
       "</homeurl_Text></fenviro></prefs>",
       "<mel_Text>&#x0142;ukasz@example.pl</mel_Text>",
       "<homeurl_Text>https://example.pl/&#x0161;</homeurl_Text>"},
  };
  for (const Case& c : cases) {
    // Without this the first case would depend on an earlier file, and a case with no file of its
    // own would read that of the case before.
    fs::remove(preferences);
    if (!c.file.empty()) WriteFile(preferences, c.file);
    ASSERT_EQ(Build(), "") << c.what;
    const std::string fields = Project().at("fields.xml");
    EXPECT_NE(fields.find(c.mail), std::string::npos) << c.what;
    EXPECT_NE(fields.find(c.home), std::string::npos) << c.what;
  }
}

TEST_F(BuilderTest, AFailedSaveLeavesTheEarlierFileAsItWas) {
  OpenBook();
  // The project path names the opened book, which the reader holds.
  inputs_.project_path = folder_.Path("MyBook.epub");
  // The file is both the input and the place of the output here, so its bytes are kept to compare
  // after the failure.
  const std::string book = ReadFile(inputs_.project_path);
  const std::string outcome = Build();
  // Checks just the beginning, because the rest of the message is the system's reason and differs
  // between systems.
  EXPECT_TRUE(outcome.starts_with("raised: Cannot create file \"" + inputs_.project_path + "\". "))
      << outcome;
  EXPECT_EQ(ReadFile(inputs_.project_path), book);
  for (const auto& entry : fs::directory_iterator(folder_.path())) {
    EXPECT_EQ(platform::Utf8FromPath(entry.path()).find(".lwtmp"), std::string::npos)
        << entry.path();
  }
}

// The project takes its place only at the commit: before it, neither a new project nor one over
// an earlier file is there, and a run left uncommitted leaves nothing of itself. An earlier file
// larger than the project is replaced whole.
TEST_F(BuilderTest, AProjectTakesItsPlaceOnlyAtTheCommit) {
  OpenBook();
  // Both cases use the same name; `earlier` is the content that stands there before the build, or
  // nothing.
  const struct {
    const char* what;
    std::string project;
    std::optional<std::string> earlier;
  } cases[] = {
      {"a new project", folder_.Path("MyBook.wfpx"), std::nullopt},
      {"over a larger file", folder_.Path("MyBook.wfpx"), std::string(100000, 'x')},
  };
  for (const auto& c : cases) {
    inputs_.project_path = c.project;
    fs::remove(platform::PathFromUtf8(c.project));
    if (c.earlier) WriteFile(c.project, *c.earlier);
    // An empty outcome here means that staging worked. The project is still not in its place,
    // because the transaction ended without a commit.
    ASSERT_EQ(Build(/*commit=*/false), "") << c.what;
    // Something may stand at the name just when an earlier file did, and then with its old
    // content.
    EXPECT_EQ(fs::exists(platform::PathFromUtf8(c.project)), c.earlier.has_value()) << c.what;
    if (c.earlier) {
      EXPECT_EQ(ReadFile(c.project), *c.earlier) << c.what;
    }
    EXPECT_EQ(RunsLeftovers(), std::vector<std::string>{}) << c.what;

    // A second, complete build: the run left uncommitted must not get in its way.
    ASSERT_EQ(Build(), "") << c.what;
    EXPECT_EQ(Project().at("files.xml"),
              "<?xml version=\"1.0\" encoding=\"windows-1252\"?><wffiles><root></root></wffiles>")
        << c.what;
    EXPECT_EQ(RunsLeftovers(), std::vector<std::string>{}) << c.what;
  }
}

// A project that no file can be created for is refused before anything is written: its folder
// is missing, or a folder stands at its name.
TEST_F(BuilderTest, AProjectThatCannotBeCreatedIsRefusedBeforeAnythingIsWritten) {
  OpenBook();
  // The folder has something in it, so its survival can be checked further down, by the folder
  // inside.
  fs::create_directories(folder_.Path("a-folder.wfpx/inside"));
  for (const std::string& project :
       {folder_.Path("missing/MyBook.wfpx"), folder_.Path("a-folder.wfpx")}) {
    inputs_.project_path = project;
    const std::string outcome = Build();
    EXPECT_TRUE(outcome.starts_with("raised: Cannot create file \"" + project + "\". ")) << outcome;
    // The missing parent is not created on the way to the failure, nor is the source folder.
    EXPECT_FALSE(fs::exists(folder_.Path("missing"))) << project;
    EXPECT_TRUE(fs::is_directory(folder_.Path("a-folder.wfpx/inside"))) << project;
    EXPECT_FALSE(fs::exists(inputs_.source_folder)) << project;
    EXPECT_EQ(RunsLeftovers(), std::vector<std::string>{}) << project;
  }
}

TEST_F(BuilderTest, UserTemplateGetsMissingSettingsAppended) {
  OpenBook();
  // This template has one setting that the build fills in, one it does not know, and neither a
  // table of contents nor a list of files.
  WriteFile(folder_.Path("short.wfpx"),
            TemplateWith({{"settings.xml",
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<weftpress><mainsettings>"
                           "<Version>1</Version><Extra>kept</Extra></mainsettings></weftpress>"},
                          {"toc.xml", ""},
                          {"files.xml", ""}}));
  inputs_.template_path = folder_.Path("short.wfpx");
  ASSERT_EQ(Build(), "");
  const auto project = Project();
  const std::string settings = project.at("settings.xml");
  // Version gets its new value where it stood and Extra is left alone; the settings that were
  // missing follow after them, beginning with Homepage.
  EXPECT_TRUE(settings.find("<Version>45000</Version><Extra>kept</Extra><Homepage>") !=
              std::string::npos)
      << settings;
  // RelativeProject is the last one appended, inside mainsettings and not behind it.
  EXPECT_TRUE(
      settings.ends_with("<RelativeProject>MyBookSource</RelativeProject>"
                         "</mainsettings></weftpress>"))
      << settings;
  // Entries that the template lacks are added, not just replaced where they exist.
  EXPECT_TRUE(project.contains("toc.xml"));
  EXPECT_TRUE(project.contains("files.xml"));
}

}  // namespace
}  // namespace lintwick::project
