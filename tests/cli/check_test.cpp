// A project checked after the things that happen to projects in a catalogue: pages deleted,
// folders moved, entries damaged. Each project is made by a real conversion.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/QFichMag.h"
#include "archive/QFichMagZip.h"
#include "platform/platform.h"
#include "project/project_check.h"
#include "tests/cli/run_cli.h"
#include "tests/support/epub_builder.h"
#include "tests/support/temp_folder.h"

#ifndef _WIN32
#include "tests/support/fake_wine_prefix.h"
#endif

namespace lintwick::project {

// gtest finds this through the namespace of Finding when it prints a failed comparison, so it has
// to stand here and not in the unnamed namespace below, which that lookup passes by.
void PrintTo(const Finding& finding, std::ostream* out) {
  *out << finding.subject << ": " << finding.problem;
}

namespace {

namespace fs = std::filesystem;

// Two chapters in the spine and the table of contents; the first is the home page.
std::string TwoChapterBook() {
  // The href "Text/b%20c.xhtml" is percent-encoded while the entry's name holds the space itself,
  // so the conversion has to decode one to find the other. The tests below expect "b c.xhtml" on
  // disk and in the findings.
  test::EpubBuilder builder(
      "OEBPS/content.opf",
      "<package xmlns=\"http://www.idpf.org/2007/opf\"><metadata "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>T</dc:title></metadata><manifest>" +
          test::Item("a", "Text/a.xhtml") + test::Item("b", "Text/b%20c.xhtml") +
          "</manifest><spine><itemref idref=\"a\"/><itemref idref=\"b\"/></spine></package>");
  builder.Add("OEBPS/Text/a.xhtml", "A");
  builder.Add("OEBPS/Text/b c.xhtml", "B");
  return builder.Bytes();
}

// The form in which the project records a path of this system: off Windows, through the fake
// prefix's drive Z: for the root.
std::string Recorded(const std::string& path) {
  // The path has to be a full one: "/tmp/x/Book.wfpx" becomes "Z:\tmp\x\Book.wfpx" off Windows.
  std::string recorded = path;
  for (char& c : recorded) {
    if (c == '/') c = '\\';
  }
#ifdef _WIN32
  return recorded;
#else
  return "Z:" + recorded;
#endif
}

// Sets the CRC-32 of the entry `name` in its local header to a wrong value.
void DamageCrc(const std::string& project, const std::string& name) {
  std::string bytes = test::ReadFile(project);
  const std::string header = std::string("PK\x03\x04", 4);
  // The four signature bytes may also turn up inside an entry's data, so a hit counts only when
  // the name after it matches. Going on from at + 1 passes over no later header.
  for (std::size_t at = bytes.find(header); at != std::string::npos;
       at = bytes.find(header, at + 1)) {
    // The length is two bytes, low one first: 07 00 gives 7 for "toc.xml". The casts keep a byte
    // of 0x80 or more from becoming negative and filling the upper bits.
    const std::size_t name_length = static_cast<unsigned char>(bytes[at + 26]) |
                                    static_cast<unsigned char>(bytes[at + 27]) << 8;
    // The name follows the 30 fixed bytes of the header. The comparison takes in the lengths too,
    // so a longer name that merely begins with `name` is no match.
    if (bytes.compare(at + 30, name_length, name) == 0) {
      // Byte 14 is the first of the four CRC bytes. An XOR with a value other than zero is sure to
      // change it, and the file keeps its size, so the offsets in the archive still hold.
      bytes[at + 14] = static_cast<char>(bytes[at + 14] ^ 0x55);
      test::WriteFile(project, bytes);
      return;
    }
  }
  FAIL() << "no local header of " << name;
}

// The archive is written anew without the entry, over the old file. It stays readable, so the
// check meets an entry that is missing and not one that is damaged.
void RemoveEntry(const std::string& project, const std::string& name) {
  archive::TZipFile archive;
  archive.LoadFromFile(project);
  archive::TQFichMag store;
  store.LoadFromZip(archive);
  store.DeleteEntry(name);
  test::WriteFile(project, store.SaveToZip()->SaveToString());
}

class CheckTest : public ::testing::Test {
 protected:
  CheckTest() {
#ifndef _WIN32
    // Drive Z: leads to the root, which is what Recorded() builds its paths on. It has to be there
    // before the first conversion, since the project records its paths through the prefix's
    // drives.
    fs::create_directories(prefix_.Path("dosdevices"));
    fs::create_directory_symlink("/", prefix_.Path("dosdevices/z:"));
#endif
    test::WriteFile(folder_.Path("Book.epub"), TwoChapterBook());
  }

  // A fresh conversion: the project Book.wfpx and its source folder BookSource beside the book.
  void Convert() {
    const test::Outcome outcome = test::RunCommand({"convert", folder_.Path("Book.epub")});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
  }

#ifndef _WIN32
  test::FakeWinePrefix prefix_;
#endif
  test::TempFolder folder_;
};

TEST_F(CheckTest, EachFaultIsFoundAndNamed) {
  const std::string project = folder_.Path("Book.wfpx");
  const std::string source = folder_.Path("BookSource");
  // Each row has its own fault and the findings in the order CheckProject gives them, for the
  // vectors are compared element by element. With the source folder gone, the check names the
  // folder and the home page but not each page of toc.xml.
  const struct {
    const char* fault;
    std::function<void()> make;
    std::vector<Finding> expected;
  } cases[] = {
      {"none", [] {}, {}},
      {"a page the table of contents names deleted",
       [&] { fs::remove(source + "/Text/b c.xhtml"); },
       {{"toc.xml", "the page \"Text/b c.xhtml\" is not in the source folder"}}},
      {"the home page deleted",
       [&] { fs::remove(source + "/Text/a.xhtml"); },
       {{"Homepage", "\"" + Recorded(source + "/Text/a.xhtml") + "\" does not exist"},
        {"RelativeHomepage", "\"" + Recorded(source + "/Text/a.xhtml") + "\" does not exist"},
        {"toc.xml", "the page \"Text/a.xhtml\" is not in the source folder"}}},
      {"the source folder moved",
       [&] { fs::rename(source, folder_.Path("Elsewhere")); },
       {{"SourceFolder", "\"" + Recorded(source + "/") + "\" does not exist"},
        {"Homepage", "\"" + Recorded(source + "/Text/a.xhtml") + "\" does not exist"},
        {"RelativeProject",
         "\"" + Recorded(folder_.Path("") + "BookSource") + "\" does not exist"}}},
      {"a copy made of the project",
       [&] {
         // The loop does not remove this copy: it is still there for the last check of the test.
         fs::copy_file(project, folder_.Path("Renamed.wfpx"), fs::copy_options::overwrite_existing);
       },
       {}},
      {"a damaged entry",
       [&] { DamageCrc(project, "toc.xml"); },
       {{"toc.xml", "damaged: CRC Error in \"toc.xml\""}}},
      {"settings.xml missing",
       [&] { RemoveEntry(project, "settings.xml"); },
       {{"settings.xml", "missing from the archive"}}},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh conversion, so one fault cannot show in the next. Removing
    // what is not there is no error, which the first round relies on.
    fs::remove_all(source);
    fs::remove_all(folder_.Path("Elsewhere"));
    fs::remove(project);
    Convert();
    c.make();
    EXPECT_EQ(CheckProject(project), c.expected) << c.fault;
  }
  // A copy of the project elsewhere is not the project that its settings name.
  const std::string copy = folder_.Path("Renamed.wfpx");
  // The last round of the loop converted again, so the source folder and the home page that the
  // copy records do exist. That leaves its own place as the one thing wrong.
  const std::vector<Finding> expected = {
      {"ProjectFullPath", "\"" + Recorded(project) +
                              "\" is not this project, which Weftpress "
                              "finds at \"" +
                              Recorded(copy) + "\": it was moved or renamed"}};
  EXPECT_EQ(CheckProject(copy), expected);
}

TEST_F(CheckTest, AFileThatIsNoProjectIsSaidToBeNone) {
  const std::string not_a_project = folder_.Path("notes.wfpx");
  test::WriteFile(not_a_project, "these are notes");
  const std::vector<Finding> expected = {{"the archive", "holds no entries: it is not a project"}};
  EXPECT_EQ(CheckProject(not_a_project), expected);
  // What follows "cannot be read: " is not compared. The size is asserted first, because
  // missing[0] of an empty vector would be undefined.
  const std::vector<Finding> missing = CheckProject(folder_.Path("gone.wfpx"));
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].subject, "the archive");
  EXPECT_TRUE(missing[0].problem.starts_with("cannot be read: ")) << missing[0].problem;
}

// Through the command line: a shelf of projects, two of them with something wrong, checked below
// its folder; one line for each thing wrong, status 1, and nothing written.
TEST_F(CheckTest, AShelfWithTwoBadProjectsGivesALineForEachFindingAndWritesNothing) {
  const std::string shelf = folder_.Path("shelf");
  fs::create_directory(shelf);
  for (const char* name : {"A", "B", "C"}) {
    const std::string book = shelf + "/" + name + ".epub";
    fs::copy_file(folder_.Path("Book.epub"), book);
    const test::Outcome converted = test::RunCommand({"convert", book, "--quiet"});
    ASSERT_EQ(converted.status, 0) << converted.err;
  }
  // A loses a page and C an entry, while B stays whole, to show that a good project between two
  // bad ones gets no line.
  fs::remove(shelf + "/ASource/Text/b c.xhtml");
  RemoveEntry(shelf + "/C.wfpx", "settings.xml");
  // Taken after the damage is done and compared after the last command, so that a difference can
  // only come from the checks.
  const auto before = test::Snapshot(folder_.path());

  const test::Outcome checked = test::RunCommand({"check", shelf, "--recursive"});
  EXPECT_EQ(checked.status, 1) << checked.err;
  EXPECT_EQ(checked.out,
            platform::FullPath(shelf + "/A.wfpx") +
                ": toc.xml: the page \"Text/b c.xhtml\" is not in the source folder\n" +
                platform::FullPath(shelf + "/C.wfpx") +
                ": settings.xml: missing from the archive\n");
  EXPECT_EQ(checked.err, "");

  // With --json the good project has its line too, with "ok" true and an empty list, and the
  // status is still 1 because of C.
  const test::Outcome json =
      test::RunCommand({"check", shelf + "/B.wfpx", shelf + "/C.wfpx", "--json"});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.out, "{\"project\":\"" + test::InJson(platform::FullPath(shelf + "/B.wfpx")) +
                          "\",\"ok\":true,\"findings\":[]}\n{\"project\":\"" +
                          test::InJson(platform::FullPath(shelf + "/C.wfpx")) +
                          "\",\"ok\":false,\"findings\":[{\"subject\":\"settings.xml\","
                          "\"problem\":\"missing from the archive\"}]}\n");

  const test::Outcome good = test::RunCommand({"check", shelf + "/B.wfpx"});
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.out, "");
  // A folder without --recursive is bad usage, status 2, and not a finding, which would give 1.
  const test::Outcome folder = test::RunCommand({"check", shelf});
  EXPECT_EQ(folder.status, 2);
  EXPECT_TRUE(folder.err.starts_with("lintwick-cli: \"" + platform::FullPath(shelf) +
                                     "\" is a folder: give --recursive to check the projects "
                                     "below it\n"))
      << folder.err;
  EXPECT_EQ(test::Snapshot(folder_.path()), before);
}

#ifndef _WIN32
// A project moved where no drive of the prefix leads: Weftpress could not even open it there.
TEST_F(CheckTest, AProjectWhereNoDriveLeadsIsFound) {
  Convert();
  // This removes the link and not the root it leads to. The conversion had to come first, while Z:
  // still let the project record its paths.
  fs::remove(prefix_.Path("dosdevices/z:"));
  fs::create_directory(folder_.Path("shelf"));
  // The prefix keeps a drive, but it leads to a folder beside the project and not to one above it,
  // so no recorded path can be reached through it.
  fs::create_directory_symlink(folder_.Path("shelf"), prefix_.Path("dosdevices/d:"));
  const std::vector<Finding> findings = CheckProject(folder_.Path("Book.wfpx"));
  // It begins with the quote that closes the path before it.
  const std::string unreachable = "\" cannot be reached: Weftpress has no drive that leads there";
  const std::string source = Recorded(folder_.Path("BookSource/"));
  const std::vector<Finding> expected = {
      {"SourceFolder", "\"" + source + unreachable},
      {"Homepage", "\"" + source + "Text\\a.xhtml" + unreachable},
      {"ProjectPath", "\"" + Recorded(folder_.Path("")) + unreachable},
      {"ProjectFullPath", "\"" + Recorded(folder_.Path("Book.wfpx")) +
                              "\" is not this project, which is where Weftpress has no drive "
                              "that leads"},
      {"fich_Text", "\"" + Recorded(folder_.Path("")) + unreachable}};
  EXPECT_EQ(findings, expected);
}
#endif

}  // namespace
}  // namespace lintwick::project
