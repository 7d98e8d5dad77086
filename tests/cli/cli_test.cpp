/*
 * Runs lintwick-cli's commands through RunCommand on small books built in memory, and compares the
 * exit status, both output streams and the files left on disk. Off Windows a test that looks at
 * recorded paths first sets up a fake Wine prefix, whose drive links decide how a path is written.
 * The tests of failing conversions take a snapshot of the folder, run the command and expect the
 * same snapshot again. The current folder, the file size limit and the signal handler belong to
 * the whole process, so each is put back as soon as the command returns.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>

#include "archive/QFichMagZip.h"
#include "platform/platform.h"
#include "tests/cli/run_cli.h"
#include "tests/support/epub_builder.h"
#ifndef _WIN32
#include "tests/support/fake_wine_prefix.h"
#endif
#include "tests/support/temp_folder.h"

namespace lintwick::cli {
namespace {

using test::EpubBuilder;
#ifndef _WIN32
using test::FakeWinePrefix;
#endif
using test::Item;
using test::PackageXml;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

using test::InJson;
using test::Outcome;
using test::RunCommand;

// No "a.epub" is made here, so status 2 also shows that the arguments are refused before the book
// is opened; a missing book would give kExitFailure.
TEST(Cli, BadUsageExitsWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"convertx", "a.epub"},
      {"info"},
      {"info", "a.epub", "b.epub"},
      {"info", "a.epub", "--source", "x"},
      {"extract", "a.epub", "--source"},
      {"extract", "a.epub", "--json"},
      {"convert", "a.epub", "--toc-titles", "navigation"},
      {"extract", "a.epub", "--toc-titles", "nav"},
  };
  for (const auto& arguments : cases) {
    const Outcome outcome = RunCommand(arguments);
    EXPECT_EQ(outcome.status, kExitUsage) << ::testing::PrintToString(arguments);
    EXPECT_NE(outcome.err.find("Usage:"), std::string::npos);
  }
  EXPECT_EQ(RunCommand({"--help"}).status, kExitDone);
  // A command's --help: its usage alone.
  const std::pair<std::vector<std::string>, std::string> helps[] = {
      {{"convert", "--help"}, "  lintwick-cli convert BOOK.epub [--project P]"},
      {{"extract", "a.epub", "--help"}, "  lintwick-cli extract BOOK.epub [--source DIR]"},
      {{"info", "--json", "--help"}, "  lintwick-cli info BOOK.epub [--json]"},
  };
  for (const auto& [arguments, first_line] : helps) {
    const Outcome help = RunCommand(arguments);
    EXPECT_EQ(help.status, kExitDone) << first_line;
    EXPECT_TRUE(help.out.starts_with("Usage:\n" + first_line)) << help.out;
    // Only the last line of the whole usage names --version, so its absence shows that the
    // command's own part was printed and no more.
    EXPECT_EQ(help.out.find("--version"), std::string::npos) << help.out;
  }
  EXPECT_EQ(RunCommand({"--version"}).out, "lintwick-cli 1.0.0\n");
}

TEST(Cli, InfoPrintsWhatOpeningProposes) {
  TempFolder folder;
  // The title holds quotes and an escaped ampersand: the text output has to show "&" and plain
  // quotes, the JSON output the same with the quotes escaped.
  WriteFile(folder.Path("Alice.epub"),
            EpubBuilder("OEBPS/content.opf", PackageXml("<dc:title>Alice \"&amp;\" Co</dc:title>"
                                                        "<dc:creator>L. C.</dc:creator>",
                                                        ""))
                .Bytes());
  const Outcome text = RunCommand({"info", folder.Path("Alice.epub")});
  EXPECT_EQ(text.status, kExitDone) << text.err;
  // The proposed paths stand beside the book and take its name without the extension: Alice.epub
  // gives Alice.wfpx, Alice.exe and AliceSource/, the folder with its final slash.
  EXPECT_EQ(text.out, "Title: Alice \"&\" Co\nAuthor: L. C.\nProject: " +
                          folder.Path("Alice.wfpx") + "\nProgram: " + folder.Path("Alice.exe") +
                          "\nSource: " + folder.Path("AliceSource/") + "\n");
#ifdef _WIN32
  const std::string weftpress_folder = InJson(folder.Path(""));
#else
  // Weftpress under Wine, in a prefix whose drive C: leads to the book's folder.
  const FakeWinePrefix prefix;
  std::filesystem::create_directories(prefix.Path("dosdevices"));
  std::filesystem::create_directory_symlink(folder.path(), prefix.Path("dosdevices/c:"));
  // Four backslashes in the source are two in the string, and those are JSON's escape for one: the
  // project is C:\Alice.wfpx.
  const std::string weftpress_folder = "C:\\\\";
#endif
  const Outcome json = RunCommand({"info", "--json", folder.Path("Alice.epub")});
  EXPECT_EQ(json.out,
            "{\"title\": \"Alice \\\"&\\\" Co\", \"author\": \"L. C.\", \"project\": \"" +
                InJson(folder.Path("Alice.wfpx")) + "\", \"program\": \"" +
                InJson(folder.Path("Alice.exe")) + "\", \"source\": \"" +
                InJson(folder.Path("AliceSource/")) + "\", \"host_project\": \"" +
                weftpress_folder + "Alice.wfpx\", \"host_program\": \"" + weftpress_folder +
                "Alice.exe\", \"host_source\": \"" + weftpress_folder +
                "AliceSource\\\\\", \"obfuscated_fonts\": [], \"encrypted\": [], \"report\": "
                "{\"passed_over\": [], \"fonts\": [], \"mended\": [], "
                "\"content_root\": null}}\n");
}

#ifndef _WIN32
TEST(Cli, InfoJsonShowsNullForAPathThatWeftpressCannotReach) {
  TempFolder folder;
  WriteFile(folder.Path("b.epub"), EpubBuilder("p.opf", "<package><manifest/></package>").Bytes());
  const FakeWinePrefix prefix;  // drives, but none that leads to the book's folder
  std::filesystem::create_directories(prefix.Path("dosdevices"));
  std::filesystem::create_directory_symlink(prefix.Path("drive_c"), prefix.Path("dosdevices/c:"));
  const Outcome json = RunCommand({"info", folder.Path("b.epub"), "--json"});
  // The three values are a bare null and not a quoted or empty string, so a reader of the JSON can
  // tell an unreachable path from a real one. The command's own paths do not depend on the drives.
  EXPECT_NE(json.out.find("\"host_project\": null, \"host_program\": null, \"host_source\": null,"),
            std::string::npos)
      << json.out;
}
#endif

TEST(Cli, InfoJsonListsObfuscatedFontsAndEncryptedItems) {
  TempFolder folder;
  EpubBuilder builder(
      "OEBPS/content.opf",
      PackageXml("", test::Item("f1", "Fonts/a.ttf") + test::Item("c", "c.xhtml") +
                         test::Item("f2", "Fonts/b.otf") + test::Item("plain", "p.xhtml")));
  // One <EncryptedData> element, which ties an algorithm to one entry of the book.
  const auto listed = [](const char* algorithm, const char* uri) {
    return std::string("<EncryptedData><EncryptionMethod Algorithm=\"") + algorithm +
           "\"/><CipherData><CipherReference URI=\"" + uri + "\"/></CipherData></EncryptedData>";
  };
  builder.Add("META-INF/encryption.xml",
              "<encryption>" + listed("http://www.idpf.org/2008/embedding", "OEBPS/Fonts/a.ttf") +
                  listed("http://www.w3.org/2001/04/xmlenc#aes128-cbc", "OEBPS/c.xhtml") +
                  listed("http://ns.adobe.com/pdf/enc#RC", "OEBPS/Fonts/b.otf") + "</encryption>");
  for (const char* name :
       {"OEBPS/Fonts/a.ttf", "OEBPS/c.xhtml", "OEBPS/Fonts/b.otf", "OEBPS/p.xhtml"}) {
    builder.Add(name, "x");
  }
  WriteFile(folder.Path("b.epub"), builder.Bytes());
  const Outcome json = RunCommand({"info", folder.Path("b.epub"), "--json"});
  EXPECT_TRUE(json.out.ends_with(
      ", \"obfuscated_fonts\": [\"Fonts/a.ttf\", \"Fonts/b.otf\"], \"encrypted\": "
      "[\"c.xhtml\"], \"report\": {\"passed_over\": [], \"fonts\": [{\"id\": \"f1\", "
      "\"href\": \"Fonts/a.ttf\", \"algorithm\": \"IDPF\", \"deobfuscated\": true}, "
      "{\"id\": \"f2\", \"href\": \"Fonts/b.otf\", \"algorithm\": \"Adobe\", "
      "\"deobfuscated\": false}], \"mended\": [], \"content_root\": null}}\n"))
      << json.out;
}

TEST(Cli, InfoWithoutMetadataLeavesTitleAndAuthorOut) {
  TempFolder folder;
  WriteFile(folder.Path("b.epub"), EpubBuilder("p.opf", "<package><manifest/></package>").Bytes());
  const Outcome text = RunCommand({"info", folder.Path("b.epub")});
  EXPECT_EQ(text.out.find("Title:"), std::string::npos);
  const Outcome json = RunCommand({"info", folder.Path("b.epub"), "--json"});
  // Title and author come before "project" when the book has them, so this beginning shows that
  // both keys are left out, not given as empty strings.
  EXPECT_TRUE(json.out.starts_with("{\"project\": ")) << json.out;
}

TEST(Cli, ExtractWritesToTheProposedOrTheGivenFolder) {
  TempFolder folder;
  EpubBuilder builder("OEBPS/content.opf", PackageXml("", Item("a", "Text/a.xhtml")));
  builder.Add("OEBPS/Text/a.xhtml", "A");
  WriteFile(folder.Path("Book.epub"), builder.Bytes());
  EXPECT_EQ(RunCommand({"extract", folder.Path("Book.epub")}).status, kExitDone);
  // The path counts from the folder of the package document: "OEBPS/" is dropped and "Text/" is
  // kept.
  EXPECT_EQ(ReadFile(folder.Path("BookSource/Text/a.xhtml")), "A");
  // The command makes the folder "elsewhere" itself.
  EXPECT_EQ(RunCommand({"extract", folder.Path("Book.epub"), "--source", folder.Path("elsewhere")})
                .status,
            kExitDone);
  EXPECT_EQ(ReadFile(folder.Path("elsewhere/Text/a.xhtml")), "A");
}

// The system's own words are POSIX ones below.
#ifndef _WIN32
// A book that cannot be opened: the message names it, and the next line says why.
TEST(Cli, FailuresNameTheBookAndTheirCause) {
  TempFolder folder;
  WriteFile(folder.Path("bad.epub"), "not a book");
  std::filesystem::create_directories(folder.Path("folder.epub"));
  // The plain zip builder is used here because the book must lack one required entry. Each of
  // these two archives holds the entry that the other lacks, so each case can fail for one reason
  // only.
  test::zip::ZipBuilder no_mimetype;
  no_mimetype.Add("META-INF/container.xml", "<container/>");
  WriteFile(folder.Path("no-mimetype.epub"), no_mimetype.Bytes());
  test::zip::ZipBuilder no_container;
  no_container.Add("mimetype", "application/epub+zip", test::zip::kStored);
  WriteFile(folder.Path("no-container.epub"), no_container.Bytes());
  // The first line of a message says what failed and the second why. The three cases with the same
  // first line differ only in their cause.
  const std::pair<const char*, std::string> cases[] = {
      {"bad.epub", "Invalid ePUB file or cannot access it\nit is not a zip archive\n"},
      {"missing.epub", "Invalid ePUB file or cannot access it\nNo such file or directory\n"},
      {"folder.epub", "Invalid ePUB file or cannot access it\nIs a directory\n"},
      {"no-mimetype.epub", "The specified file was not found\nit has no \"mimetype\" entry\n"},
      {"no-container.epub",
       "The specified file was not found\nit has no entry \"META-INF/container.xml\"\n"},
  };
  for (const auto& [name, err] : cases) {
    const Outcome outcome = RunCommand({"extract", folder.Path(name)});
    EXPECT_EQ(outcome.status, kExitFailure) << name;
    EXPECT_EQ(outcome.err, "lintwick-cli: " + folder.Path(name) + ": " + err) << name;
  }
  // An empty --source still counts as a value: the run gets as far as the bad book and ends with
  // kExitFailure, not kExitUsage.
  const Outcome empty = RunCommand({"extract", folder.Path("bad.epub"), "--source", ""});
  EXPECT_EQ(empty.status, kExitFailure);
}

#endif

}  // namespace
}  // namespace lintwick::cli

namespace lintwick::cli {
namespace {

class ConvertTest : public ::testing::Test {
 protected:
  // title_ and folder_ are set before this body runs, although they are declared below it. The
  // title must not be empty, for a conversion refuses a book without one.
  ConvertTest() {
    test::EpubBuilder builder("OEBPS/content.opf",
                              "<package xmlns=\"http://www.idpf.org/2007/opf\"><metadata "
                              "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">" +
                                  std::string(title_) + "</metadata><manifest>" +
                                  test::Item("a", "Text/a.xhtml") +
                                  "</manifest><spine><itemref idref=\"a\"/></spine></package>");
    builder.Add("OEBPS/Text/a.xhtml", "A");
    test::WriteFile(folder_.Path("Book.epub"), builder.Bytes());
  }
  const char* title_ = "<dc:title>T</dc:title>";
  test::TempFolder folder_;
};

TEST_F(ConvertTest, WritesTheProjectAndTheSourceFolderBesideTheBook) {
  const Outcome outcome = RunCommand({"convert", folder_.Path("Book.epub")});
  EXPECT_EQ(outcome.status, kExitDone) << outcome.err;
  EXPECT_EQ(outcome.out,
            "Conversion is complete: you can open the resulting project in Weftpress and compile "
            "it to an application.\n");
  EXPECT_EQ(test::ReadFile(folder_.Path("BookSource/Text/a.xhtml")), "A");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.Path("Book.wfpx")));
  // The second run meets the BookSource folder of the first and still succeeds. Only the project
  // path is given, so the source folder stays the proposed one.
  const Outcome quiet = RunCommand(
      {"convert", folder_.Path("Book.epub"), "--quiet", "--project", folder_.Path("other.wfpx")});
  EXPECT_EQ(quiet.status, kExitDone);
  EXPECT_EQ(quiet.out, "");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.Path("other.wfpx")));
}

// The settings.xml text of the project at `path`.
std::string ProjectSettings(const std::string& path) {
  // Gives an empty text when the project has no such entry; the caller's search then fails and its
  // message shows that nothing was read.
  archive::TZipFile project(platform::SystemClock());
  project.LoadFromFile(path);
  for (std::int32_t i = 0; i < project.Count(); ++i) {
    if (project.GetName(i) == "settings.xml") return project.GetUncompressed(i);
  }
  return "";
}

// Paths given relative to the current folder are made full once, where the command line is
// read: the project records where the files are, not where they were from some folder.
TEST_F(ConvertTest, RelativePathsAreTakenFromTheCurrentFolder) {
#ifndef _WIN32
  // The prefix has to last until the command has run, as the project's paths are recorded through
  // its drives.
  const FakeWinePrefix prefix;  // drive Z: is the root, as in a prefix made by wineboot
  std::filesystem::create_directories(prefix.Path("dosdevices"));
  std::filesystem::create_directory_symlink("/", prefix.Path("dosdevices/z:"));
#endif
  // The conversion does not make the folder of the project, so "sub" has to be there already;
  // "src" is left for it to make.
  std::filesystem::create_directory(folder_.Path("sub"));
  // The current folder belongs to the whole process. It is put back before the first assertion, so
  // a failure cannot leave later tests in a folder that is about to be removed.
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(folder_.path());
  // The detour "sub/../sub" must not reach the project: the path recorded for it ends in
  // "sub/P.wfpx".
  const Outcome outcome = RunCommand(
      {"convert", "Book.epub", "--project", "sub/../sub/P.wfpx", "--source", "src/", "--quiet"});
  std::filesystem::current_path(saved);
  ASSERT_EQ(outcome.status, kExitDone) << outcome.err;
  EXPECT_EQ(test::ReadFile(folder_.Path("src/Text/a.xhtml")), "A");
  std::string project = folder_.Path("sub/P.wfpx");
#ifndef _WIN32
  project = "Z:" + project;
  std::replace(project.begin(), project.end(), '/', '\\');
#endif
  // The tags are part of the search, so the whole value has to match; a path with something before
  // or after it would not do.
  EXPECT_NE(ProjectSettings(folder_.Path("sub/P.wfpx"))
                .find("<ProjectFullPath>" + project + "</ProjectFullPath>"),
            std::string::npos)
      << ProjectSettings(folder_.Path("sub/P.wfpx"));
}

#ifndef _WIN32
// Runs `arguments` with the size of the files this process may write limited to `limit`
// bytes: a full disk, as writing meets it.
Outcome RunWithFileSizeLimit(const std::vector<std::string>& arguments, rlim_t limit) {
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // fail with EFBIG, "File too large", which the command can report.
  const auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Only the soft limit is lowered. The hard one stays as it was, so that the process may raise
  // the soft one again without special rights. The limit holds for each file by itself, not for
  // their sum.
  limited.rlim_cur = limit;
  setrlimit(RLIMIT_FSIZE, &limited);
  Outcome outcome = RunCommand(arguments);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, saved_handler);
  return outcome;
}

// A failure of a conversion: the last of the book's two items, or the options, make it fail.
struct ConvertFailure {
  // kGood leaves the book whole, for failures that come from the options or the folder. kMissing
  // keeps the manifest item but adds no entry for it, and the other three add an entry that cannot
  // be extracted as it should.
  enum class Last { kGood, kMissing, kDamaged, kWrongCrc, kLarge };
  const char* what;
  Last last;
  std::vector<std::string> options;  // "@" stands for the test's folder
  std::string err;                   // "@" as above; a final "*" matches any rest
  bool full_disk = false;
  bool read_only_subfolder = false;  // BookSource/z, which the last item goes to
};

// "@" in the text stands for the folder `root`.
std::string ExpandRoot(std::string text, const std::string& root) {
  // The search starts from the beginning after each replacement, so `root` must not hold an "@"
  // itself, or the loop would not end.
  for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, root);
  return text;
}

// Tried with and without an earlier conversion at the same paths: the message names the book,
// and the source folder and the project are exactly as they were.
void ExpectAFailureThatChangesNothing(const ConvertFailure& c) {
  using Last = ConvertFailure::Last;
  // The first round shows that a failure leaves nothing new behind, the second that it does not
  // touch what an earlier conversion made.
  for (const bool earlier : {false, true}) {
    test::TempFolder folder;
    const std::string root = folder.Path("");
    const std::string book = folder.Path("Book.epub");
    const auto write_book = [&](Last last) {
      test::EpubBuilder builder(
          "OEBPS/content.opf",
          "<package xmlns=\"http://www.idpf.org/2007/opf\"><metadata "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>T</dc:title></metadata>"
          "<manifest>" +
              Item("a", "Text/a.xhtml") + Item("z", "z/last.xhtml") +
              "</manifest><spine><itemref idref=\"a\"/><itemref idref=\"z\"/></spine>"
              "</package>");
      // With a bad last item the first page differs from that of the earlier book, so a page
      // replaced before the failure would show in the snapshot.
      builder.Add("OEBPS/Text/a.xhtml", last == Last::kGood ? "old A" : "new A");
      if (last == Last::kGood) builder.Add("OEBPS/z/last.xhtml", "old last");
      if (last == Last::kDamaged) {
        test::zip::Entry& entry =
            builder.Add("OEBPS/z/last.xhtml", test::zip::DeflateFailingHalfway(), 99);
        // The bytes are already a deflate stream, one that breaks off in error. Both headers are
        // set to say so, whichever of them a reader goes by.
        entry.local.method = entry.central.method = test::zip::kDeflated;
      }
      if (last == Last::kWrongCrc) {
        // Flipping one bit is sure to make the CRC wrong while the data still inflates to "new
        // last", so only the comparison of the checksum can fail.
        builder.Add("OEBPS/z/last.xhtml", "new last", test::zip::kDeflated).central.crc32 ^= 1;
      }
      if (last == Last::kLarge) {
        // 300000 bytes is well over the limit of 100000 set below, which the page "new A" stays
        // far under. The book itself is written before the limit applies.
        builder.Add("OEBPS/z/last.xhtml", std::string(300000, 'x'), test::zip::kStored);
      }
      test::WriteFile(book, builder.Bytes());
    };
    // These two are made for all cases, before the snapshot, though only the rows on a bad
    // template and on a project path that is a folder use them.
    test::WriteFile(folder.Path("bad.wfpx"), "not a template");
    std::filesystem::create_directories(folder.Path("a folder"));
    if (earlier) {
      write_book(Last::kGood);
      ASSERT_EQ(RunCommand({"convert", book, "--quiet"}).status, kExitDone) << c.what;
    }
    write_book(c.last);
    const std::filesystem::path subfolder = folder.Path("BookSource/z");
    if (c.read_only_subfolder) {
      // Without an earlier conversion the folder does not exist yet, so it is made first. Only the
      // owner's right to write is taken away: it can still be listed for the snapshot.
      std::filesystem::create_directories(subfolder);
      std::filesystem::permissions(subfolder, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::remove);
    }
    // Taken once the book, the helper files and the permissions are in place, so that only the
    // command can change what it shows.
    const auto before = test::Snapshot(folder.path());

    std::vector<std::string> arguments = {"convert", book, "--quiet"};
    // The rows write "@/Book.epub", so the folder's final slash has to go, or the expected paths
    // would have two.
    const std::string folder_name = root.substr(0, root.size() - 1);
    for (const std::string& option : c.options)
      arguments.push_back(ExpandRoot(option, folder_name));
    const Outcome outcome =
        c.full_disk ? RunWithFileSizeLimit(arguments, 100000) : RunCommand(arguments);
    const std::string what = std::string(c.what) + (earlier ? ", over an earlier one" : "");
    EXPECT_EQ(outcome.status, kExitFailure) << what;
    const std::string expected = ExpandRoot(c.err, folder_name);
    if (expected.ends_with("*")) {
      EXPECT_TRUE(outcome.err.starts_with(expected.substr(0, expected.size() - 1)))
          << what << ": " << outcome.err;
    } else {
      EXPECT_EQ(outcome.err, expected) << what;
    }
    EXPECT_EQ(test::Snapshot(folder.path()), before) << what;
    if (c.read_only_subfolder) {
      // The right is given back so that the folder and the file in it can be removed with the
      // temporary folder. The checks above do not end the function, so this line is reached even
      // when they fail.
      std::filesystem::permissions(subfolder, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
    }
  }
}

TEST(ConvertFailures, LeaveTheSourceFolderAndTheProjectAsTheyWere) {
  using Last = ConvertFailure::Last;
  // The bad item is the last of the manifest, so a conversion that wrote straight into place would
  // already have put down the first page. The disk row sets full_disk with its final "true".
  const ConvertFailure cases[] = {
      {"an empty title",
       Last::kGood,
       {"--title", ""},
       "lintwick-cli: @/Book.epub: Please enter a title for your ebook.\n"},
      {"the last manifest item missing",
       Last::kMissing,
       {},
       "lintwick-cli: @/Book.epub: The specified file was not found\nthe manifest item \"z\" "
       "(href \"z/last.xhtml\") names the entry \"OEBPS/z/last.xhtml\", which the book does not "
       "hold\n"},
      {"the last entry damaged", Last::kDamaged, {}, "lintwick-cli: @/Book.epub: data error\n"},
      {"the last entry's CRC wrong",
       Last::kWrongCrc,
       {},
       "lintwick-cli: @/Book.epub: CRC Error in \"OEBPS/z/last.xhtml\"\n"},
      {"the disk full at the last item",
       Last::kLarge,
       {},
       "lintwick-cli: @/Book.epub: Cannot create file \"@/BookSource/z/last.xhtml\". File too "
       "large\n",
       true},
      {"the project folder missing",
       Last::kGood,
       {"--project", "@/missing/Book.wfpx"},
       "lintwick-cli: @/Book.epub: Cannot create file \"@/missing/Book.wfpx\". No such file or "
       "directory\n"},
      {"the project path a folder",
       Last::kGood,
       {"--project", "@/a folder"},
       "lintwick-cli: @/Book.epub: Cannot create file \"@/a folder\". Is a directory\n"},
      {"a named template missing",
       Last::kGood,
       {"--template", "@/missing.wfpx"},
       "lintwick-cli: @/Book.epub: The template file \"@/missing.wfpx\" was not found.\n"},
      {"a template that is no project",
       Last::kGood,
       {"--template", "@/bad.wfpx"},
       "lintwick-cli: @/Book.epub: Fatal Error: Error: this project file is invalid (error: "
       "0A)\nin the template \"@/bad.wfpx\"\n"},
  };
  for (const ConvertFailure& c : cases) ExpectAFailureThatChangesNothing(c);
}

TEST(ConvertFailures, AReadOnlySubfolderLeavesTheSourceFolderAndTheProjectAsTheyWere) {
  // The superuser may write in spite of the permission bits, so the conversion would succeed. This
  // case stands apart from the table so that skipping it skips nothing else.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold back the superuser";
  // The two last values are full_disk and read_only_subfolder.
  ExpectAFailureThatChangesNothing(
      {"a read-only subfolder of the source folder",
       ConvertFailure::Last::kGood,
       {},
       "lintwick-cli: @/Book.epub: Cannot create file \"@/BookSource/z/last.xhtml\". Permission "
       "denied\n",
       false,
       true});
}

#endif

}  // namespace
}  // namespace lintwick::cli
