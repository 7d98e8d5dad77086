/*
 * Builds small archives in memory, writes them to temporary files and opens them through OpenEpub,
 * checking the error message, the metadata and paths returned, and the state left in the Book.
 * MessageOfOpen turns an open into a string, empty on success, so accepted and refused archives
 * fit the same kind of table. The overload taking bytes starts from a new Book, while the one
 * taking a Book lets a test open several files in turn and see what each leaves for the next.
 * Opening goes from archive to mimetype to container to package, and the failure cases stop it at
 * one step after another.
 */
#include "epub/open_epub.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/epub_builder.h"
#include "tests/support/temp_folder.h"

namespace lintwick::epub {
namespace {

using test::ContainerXml;
using test::EpubBuilder;
using test::PackageXml;
using test::TempFolder;
using test::WriteFile;
namespace zip = test::zip;

// The book belongs to the caller and keeps whatever state the attempt left, which the tests for
// holding a file and for failed opens depend on. Exceptions not derived from std::exception pass
// through.
std::string MessageOfOpen(Book& book, const std::string& path) {
  try {
    OpenEpub(book, path);
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

// Uses a folder and a Book of its own, so no state passes from one case to the next. The Book is
// declared after the folder and is therefore destroyed before it.
std::string MessageOfOpen(const std::string& bytes) {
  TempFolder folder;
  WriteFile(folder.Path("book.epub"), bytes);
  Book book;
  return MessageOfOpen(book, folder.Path("book.epub"));
}

// An archive with the given entries in order: name, content, method.
std::string Archive(std::initializer_list<std::tuple<std::string, std::string, int>> entries) {
  zip::ZipBuilder builder;
  for (const auto& [name, content, method] : entries) {
    builder.Add(name, content, static_cast<std::uint16_t>(method));
  }
  return builder.Bytes();
}

// Namespace scope lets the lambdas in the case tables use these two without a capture. kContainer
// names OEBPS/content.opf, so an archive meant to get past the container step has to store its
// package under exactly that name.
const std::string kContainer = ContainerXml("OEBPS/content.opf");
const std::string kPackage = PackageXml("<dc:title>T</dc:title>", "");

struct FailureCase {
  const char* what;
  // A function rather than finished bytes, so an archive is built when its case is run.
  std::function<std::string()> bytes;
  // Empty when the archive is expected to open.
  const char* message;
};

// A missing mimetype, container or package gives the same message, so the entries that are present
// show which step is meant: with a valid mimetype alone, the file not found is the container.
TEST(OpenEpub, FailsAtTheFirstStepThatFails) {
  const FailureCase cases[] = {
      {"not a zip", [] { return std::string(100, 'x'); }, "Invalid ePUB file or cannot access it"},
      {"four bytes", [] { return std::string("PK\x05\x06", 4); },
       "Invalid ePUB file or cannot access it"},
      {"no mimetype",
       [] {
         return Archive({{"META-INF/container.xml", kContainer, 0}});
       },
       "The specified file was not found"},
      {"mimetype with line break",
       [] {
         // Nothing is trimmed from the mimetype: one trailing line break, or the leading space in
         // the next case, is enough for a refusal.
         return Archive({{"mimetype", "application/epub+zip\n", 0}});
       },
       "Invalid ePUB format"},
      {"mimetype after a space",
       [] {
         return Archive({{"mimetype", " application/epub+zip", 0}});
       },
       "Invalid ePUB format"},
      {"mimetype with byte order mark",
       [] {
         // The literal is split after \xBF because the a of "application" is a hex digit and would
         // otherwise become part of the escape.
         return Archive({{"mimetype",
                          "\xEF\xBB\xBF"
                          "application/epub+zip",
                          0}});
       },
       "Invalid ePUB format"},
      {"huge mimetype",
       [] {
         // 1 << 20 is 1,048,576 bytes, which deflate (method 8) packs into a small entry. The size
         // brings no message of its own; the entry fails as wrong content.
         return Archive({{"mimetype", std::string(1 << 20, 'a'), 8}});
       },
       "Invalid ePUB format"},
      {"no container",
       [] {
         return Archive({{"mimetype", "application/epub+zip", 0}});
       },
       "The specified file was not found"},
      {"container without element",
       [] {
         // The container is present and readable here, so the failure comes from parsing text that
         // holds no element.
         return Archive(
             {{"mimetype", "application/epub+zip", 0}, {"META-INF/container.xml", "just text", 8}});
       },
       "container.xml corrupted in the ePUB file"},
      {"no rootfile of the package media type",
       [] {
         // The package exists under the name given, so the media type alone makes the search pass
         // this rootfile over.
         return Archive({{"mimetype", "application/epub+zip", 0},
                         {"META-INF/container.xml", ContainerXml("a.opf", "text/plain"), 8},
                         {"a.opf", kPackage, 8}});
       },
       "Package Document not correctly referenced in the ePUB file"},
      {"full-path differs in case",
       [] {
         // Entry names are compared with their case, so "Content.opf" does not find "content.opf".
         return Archive({{"mimetype", "application/epub+zip", 0},
                         {"META-INF/container.xml", ContainerXml("OEBPS/Content.opf"), 8},
                         {"OEBPS/content.opf", kPackage, 8}});
       },
       "The specified file was not found"},
      {"percent-encoded full-path",
       [] {
         // Unlike a manifest href, full-path is taken literally: the entry looked for is
         // "my%20book.opf", percent sign included.
         return Archive({{"mimetype", "application/epub+zip", 0},
                         {"META-INF/container.xml", ContainerXml("my%20book.opf"), 8},
                         {"my book.opf", kPackage, 8}});
       },
       "The specified file was not found"},
      {"empty full-path",
       [] {
         // An empty full-path still counts as a reference, so the open fails at looking up the
         // entry and not at the search for a rootfile.
         return Archive({{"mimetype", "application/epub+zip", 0},
                         {"META-INF/container.xml", ContainerXml(""), 8}});
       },
       "The specified file was not found"},
      {"package without element",
       [] {
         return Archive({{"mimetype", "application/epub+zip", 0},
                         {"META-INF/container.xml", kContainer, 8},
                         {"OEBPS/content.opf", "<!-- nothing -->", 8}});
       },
       "Package Document corrupted in the ePUB file"},
      {"container longer than its local size",
       [] {
         EpubBuilder builder;
         // Entry 1 is the container. Its local header now gives one byte less than the content
         // has, and this message, unlike the one for content without an element, also covers a
         // failed read.
         builder.entry(1).local.uncompressed_size -= 1;
         return builder.Bytes();
       },
       "container.xml corrupted or not found in the ePUB file"},
      {"package shorter than its local size",
       [] {
         EpubBuilder builder;
         // The opposite mismatch, on the package (entry 2): the local header promises one byte
         // more than the content delivers.
         builder.entry(2).local.uncompressed_size += 1;
         return builder.Bytes();
       },
       "Package Document corrupted or not found in the ePUB file"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOfOpen(c.bytes()), c.message) << c.what;
}

// Reuses FailureCase with empty messages, so an unexpected refusal shows its text in the test
// output.
TEST(OpenEpub, AcceptsWhatTheRulesAllow) {
  const FailureCase cases[] = {
      {"capital media type",
       [] {
         EpubBuilder builder;
         builder.entry(0).data = "APPLICATION/EPUB+ZIP";
         // The data is replaced directly in the entry, so both headers must be given its length:
         // "APPLICATION/EPUB+ZIP" has 20 characters.
         builder.entry(0).local.compressed_size = builder.entry(0).central.compressed_size = 20;
         return builder.Bytes();
       },
       ""},
      {"stored documents",
       [] {
         return Archive({{"mimetype", "application/epub+zip", 0},
                         {"META-INF/container.xml", kContainer, 0},
                         {"OEBPS/content.opf", kPackage, 0}});
       },
       ""},
      {"sizes in data descriptors",
       [] {
         EpubBuilder builder;
         // With a data descriptor the sizes follow the data, so a reader cannot count on finding
         // them in the local header.
         builder.entry(1).WithDataDescriptor();
         builder.entry(2).WithDataDescriptor();
         return builder.Bytes();
       },
       ""},
      {"rootfile nested deep, after one of another media type",
       [] {
         // Three things at once: the rootfile is found at any of these depths, its element name
         // and media type match whatever their case, and the earlier text/plain rootfile is
         // skipped. Choosing that one would fail, since the archive has no x.opf.
         const std::string container =
             "<container><a><rootfile full-path=\"x.opf\" media-type=\"text/plain\"/>"
             "<b><c><ROOTFILE full-path=\"OEBPS/content.opf\" "
             "media-type=\"Application/OEBPS-Package+XML\"/></c></b></a></container>";
         return Archive({{"mimetype", "application/epub+zip", 0},
                         {"META-INF/container.xml", container, 8},
                         {"OEBPS/content.opf", kPackage, 8}});
       },
       ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOfOpen(c.bytes()), c.message) << c.what;
}

TEST(OpenEpub, AttributeNameMediaTypeMustMatchExactly) {
  // Element names and media type values may vary in case, but an attribute spelled "Media-Type" is
  // not recognised, so this rootfile counts as having no suitable type.
  const std::string container =
      "<container><rootfile full-path=\"OEBPS/content.opf\" "
      "Media-Type=\"application/oebps-package+xml\"/></container>";
  EXPECT_EQ(MessageOfOpen(Archive({{"mimetype", "application/epub+zip", 0},
                                   {"META-INF/container.xml", container, 8},
                                   {"OEBPS/content.opf", kPackage, 8}})),
            "Package Document not correctly referenced in the ePUB file");
}

struct MetadataCase {
  const char* what;
  std::string package;
  // No value means that no metadata element was recognised. When there is one but it lacks a
  // title, the result is the text "No title" instead; the author works the same way.
  std::optional<std::string> title;
  std::optional<std::string> author;
};

TEST(OpenEpub, ReadsTitleAndAuthor) {
  // In the "references" case the outer space and tab are trimmed, &amp; becomes &, &nbsp; stays as
  // written, and the inner line feed comes out as a carriage return and line feed. A title is
  // accepted by its dc prefix in either case or by a prefix bound to the Dublin Core namespace,
  // but an opf prefix has to be bound before its metadata is found.
  const MetadataCase cases[] = {
      {"plain", PackageXml("<dc:title>Alice</dc:title><dc:creator>Lewis</dc:creator>", ""), "Alice",
       "Lewis"},
      {"empty title", PackageXml("<dc:title></dc:title>", ""), "", "No author"},
      {"no title", PackageXml("<dc:creator>A</dc:creator>", ""), "No title", "A"},
      {"capital prefix", PackageXml("<DC:Title>Up</DC:Title>", ""), "Up", "No author"},
      {"first of several creators",
       PackageXml("<dc:creator>One</dc:creator><dc:creator>Two</dc:creator>", ""), "No title",
       "One"},
      {"references", PackageXml("<dc:title> A &amp; B&nbsp;\n C\t</dc:title>", ""),
       "A & B&nbsp;\r\n C", "No author"},
      {"title bound to Dublin Core by another prefix",
       PackageXml("<d:title xmlns:d=\"http://purl.org/dc/elements/1.1/\">NS</d:title>", ""), "NS",
       "No author"},
      {"title of another namespace",
       PackageXml("<x:title xmlns:x=\"urn:other\">Other</x:title>", ""), "No title", "No author"},
      {"opf prefix on every element",
       "<opf:package xmlns:opf=\"http://www.idpf.org/2007/opf\" "
       "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><opf:metadata><dc:title>P</dc:title>"
       "</opf:metadata><opf:manifest/></opf:package>",
       "P", "No author"},
      {"unbound opf prefix",
       "<opf:package><opf:metadata><dc:title>P</dc:title></opf:metadata>"
       "</opf:package>",
       std::nullopt, std::nullopt},
      {"no metadata", "<package><manifest/></package>", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    WriteFile(folder.Path("b.epub"), EpubBuilder("content.opf", c.package).Bytes());
    Book book;
    const OpenEpubResult result = OpenEpub(book, folder.Path("b.epub"));
    EXPECT_EQ(result.title, c.title) << c.what;
    EXPECT_EQ(result.author, c.author) << c.what;
    // Holds for the cases without metadata too: a missing title and author do not make the open
    // fail.
    EXPECT_EQ(book.package_path, "content.opf");
  }
}

// The book need not lie in a special place: the results follow from its path alone, with the
// extension replaced for the two files, and dropped before "Source" and a closing slash for the
// folder.
TEST(OpenEpub, ProposesPathsBesideTheBook) {
  TempFolder folder;
  WriteFile(folder.Path("Alice.epub"), EpubBuilder().Bytes());
  Book book;
  const OpenEpubResult result = OpenEpub(book, folder.Path("Alice.epub"));
  EXPECT_EQ(result.project_path, folder.Path("Alice.wfpx"));
  EXPECT_EQ(result.program_path, folder.Path("Alice.exe"));
  EXPECT_EQ(result.source_folder, folder.Path("AliceSource/"));
}

// An open Book keeps its file from being opened through another Book until it moves on to a
// different file. Opening the same file again in the same Book has to succeed in spite of its own
// hold.
TEST(OpenEpub, HoldsTheBookAgainstOthersButNotItself) {
  TempFolder folder;
  WriteFile(folder.Path("a.epub"), EpubBuilder().Bytes());
  WriteFile(folder.Path("b.epub"), EpubBuilder().Bytes());
  Book book;
  OpenEpub(book, folder.Path("a.epub"));
  Book other;
  EXPECT_EQ(MessageOfOpen(other, folder.Path("a.epub")), "Invalid ePUB file or cannot access it");
  EXPECT_EQ(MessageOfOpen(book, folder.Path("a.epub")), "");  // the same file again
  // Checks that opening a.epub a second time has not dropped the hold on it.
  EXPECT_EQ(MessageOfOpen(other, folder.Path("a.epub")), "Invalid ePUB file or cannot access it");
  EXPECT_EQ(MessageOfOpen(book, folder.Path("b.epub")), "");  // releases a.epub
  EXPECT_EQ(MessageOfOpen(other, folder.Path("a.epub")), "");
}

// The opens share one Book and their order matters, since each expectation builds on what the
// previous attempt left. Steps that succeeded before a failure have already replaced their part of
// the Book; later parts keep their old values.
TEST(OpenEpub, AFailedOpenKeepsWhatTheEarlierStepsLeft) {
  TempFolder folder;
  WriteFile(folder.Path("good.epub"), EpubBuilder().Bytes());
  WriteFile(folder.Path("bad-mimetype.epub"), Archive({{"mimetype", "text/plain", 0}}));
  WriteFile(folder.Path("no-package.epub"),
            Archive({{"mimetype", "application/epub+zip", 0},
                     {"META-INF/container.xml", ContainerXml("missing.opf"), 8}}));
  WriteFile(folder.Path("bad-package.epub"),
            Archive({{"mimetype", "application/epub+zip", 0},
                     {"META-INF/container.xml", ContainerXml("p.opf"), 8},
                     {"p.opf", "garbage", 8}}));
  WriteFile(folder.Path("not-a-zip.epub"), "garbage");

  Book book;
  OpenEpub(book, folder.Path("good.epub"));
  // Fails at the first step, so the archive stays open and the package path is still the one from
  // good.epub.
  EXPECT_EQ(MessageOfOpen(book, folder.Path("not-a-zip.epub")),
            "Invalid ePUB file or cannot access it");
  EXPECT_TRUE(book.epub_archive.IsOpen());
  EXPECT_EQ(book.package_path, "OEBPS/content.opf");

  EXPECT_EQ(MessageOfOpen(book, folder.Path("bad-mimetype.epub")), "Invalid ePUB format");
  EXPECT_TRUE(book.epub_archive.IsOpen());
  EXPECT_EQ(book.package_path, "OEBPS/content.opf");
  // An ASSERT, because the next line dereferences the root and a null one would crash the whole
  // test program.
  ASSERT_NE(book.package_document.RootElement(), nullptr);
  EXPECT_EQ(book.package_document.RootElement()->Name(), "package");

  EXPECT_EQ(MessageOfOpen(book, folder.Path("no-package.epub")),
            "The specified file was not found");
  // The path is stored as soon as the container names it, before the entry is looked up, so it now
  // names a file that is not in the archive.
  EXPECT_EQ(book.package_path, "missing.opf");
  // The container is parsed into the same package_document that later receives the package. With
  // the open stopped between the two, the container's tree is what remains.
  EXPECT_EQ(book.package_document.RootElement()->Name(), "container");

  EXPECT_EQ(MessageOfOpen(book, folder.Path("bad-package.epub")),
            "Package Document corrupted in the ePUB file");
  EXPECT_EQ(book.package_path, "p.opf");
  // Here the package was read and parsed, which replaced the container's tree with one that has no
  // root element.
  EXPECT_EQ(book.package_document.RootElement(), nullptr);
}

// Both documents must open and still give their title: one nests very deeply, the other defines
// entities in terms of each other.
TEST(OpenEpub, HostileDocumentsAreReadWithoutHarm) {
  std::string deep = "<package><metadata><dc:title>Deep</dc:title></metadata>";
  // 100,000 elements are opened and not closed. Code that recursed once per level, in parsing or
  // in freeing the tree, could run out of stack. The metadata comes before them, so the title is
  // complete.
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  deep += "</package>";
  // lol2 stands for ten lol1 and each of those for ten lol, so full expansion would give 100
  // copies. The expected title is the unexpanded "&lol2;", which shows that entities declared in
  // the document are left as written.
  const std::string laughs =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE package [\n <!ENTITY lol \"lol\">\n"
      " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
      " <!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n]>\n"
      "<package><metadata><dc:title>&lol2;</dc:title></metadata></package>";
  const std::pair<std::string, std::string> cases[] = {{deep, "Deep"}, {laughs, "&lol2;"}};
  for (const auto& [package, title] : cases) {
    TempFolder folder;
    WriteFile(folder.Path("b.epub"), EpubBuilder("p.opf", package).Bytes());
    Book book;
    EXPECT_EQ(OpenEpub(book, folder.Path("b.epub")).title, title);
  }
}

}  // namespace
}  // namespace lintwick::epub
