#include "project/table_of_contents.h"

#include <gtest/gtest.h>

#include "epub/open_epub.h"
#include "tests/support/epub_builder.h"
#include "tests/support/temp_folder.h"

namespace lintwick::project {
namespace {

using test::EpubBuilder;
using test::TempFolder;
using test::WriteFile;

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

std::string Node(const std::string& text) {
  const auto element = [&](const std::string& name) {
    return "<" + name + (text.empty() ? "/>" : ">" + text + "</" + name + ">");
  };
  const std::string title = element("title");
  const std::string page = element("page");
  return "<node><imageindex>0</imageindex><openimgindex>1</openimgindex>" + title + page +
         "</node>";
}

// A book whose package document, OEBPS/content.opf, has the given manifest and spine contents;
// the entries named in `files` exist.
class TocTest : public ::testing::Test {
 protected:
  std::string Toc(const std::string& manifest, const std::string& spine,
                  const std::vector<std::string>& files = {}) {
    const std::string package =
        "<package xmlns=\"http://www.idpf.org/2007/opf\"><metadata/><manifest>" + manifest +
        "</manifest><spine>" + spine + "</spine></package>";
    EpubBuilder builder("OEBPS/content.opf", package);
    for (const std::string& file : files) builder.Add(file, "x");
    // A new file each time: the book opened last is still held.
    const std::string number = std::to_string(++books_);
    const std::string path = folder_.Path("b" + number + ".epub");
    WriteFile(path, builder.Bytes());
    epub::OpenEpub(book_, path);
    return WriteTableOfContents(book_);
  }
  std::string Message(const std::string& manifest, const std::string& spine) {
    try {
      Toc(manifest, spine);
    } catch (const std::exception& error) {
      return error.what();
    }
    return "";
  }

  TempFolder folder_;
  epub::Book book_;
  int books_ = 0;
};

// One node per itemref, in spine order, for the manifest item its idref names.
TEST_F(TocTest, WritesANodePerSpineItem) {
  struct Case {
    const char* label;
    const char* manifest;
    const char* spine;
    std::vector<std::string> files;  // entries of the book besides its package document
    std::vector<std::string> pages;  // of the nodes, in order
  };
  const Case cases[] = {
      {"spine order, repeats, comments, linear=\"no\", idref in another case",
       "<item id=\"c1\" href=\"Text/ch01.xhtml\"/><item id=\"cov\" href=\"Text/cover.xhtml\"/>",
       "<itemref idref=\"cov\"/><!-- x --><itemref idref=\"C1\" linear=\"no\"/>"
       "<itemref idref=\"cov\"/>",
       {"OEBPS/Text/ch01.xhtml", "OEBPS/Text/cover.xhtml"},
       {"Text/cover.xhtml", "Text/ch01.xhtml", "Text/cover.xhtml"}},
      {"an itemref element in another case is passed over",
       "<item id=\"a\" href=\"a.xhtml\"/>",
       "<ItemRef idref=\"a\"/>",
       {},
       {}},
      {"hrefs as they stand, escaped for XML; an item without one gives an empty node",
       "<item id=\"a\"/><item id=\"b\" href=\"My%20Page.xhtml\"/>"
       "<item id=\"c\" href=\"a&amp;b.xhtml\"/>",
       "<itemref idref=\"a\"/><itemref idref=\"b\"/><itemref idref=\"c\"/>",
       {},
       {"", "My%20Page.xhtml", "a&amp;b.xhtml"}},
      {"the first of ids differing in case wins",
       "<Item id=\"x\" href=\"first.xhtml\"/><item id=\"X\" href=\"second.xhtml\"/>",
       "<itemref idref=\"X\"/>",
       {},
       {"first.xhtml"}},
      {"an itemref without idref matches an empty id",
       "<item id=\"a\" href=\"a.xhtml\"/><item id=\"\" href=\"empty.xhtml\"/>",
       "<itemref/>",
       {},
       {"empty.xhtml"}},
      {"names relative to the content root",
       "<item id=\"a\" href=\"../Text/a.xhtml\"/><item id=\"b\" href=\"b.xhtml\"/>",
       "<itemref idref=\"a\"/><itemref idref=\"b\"/>",
       {"Text/a.xhtml", "OEBPS/b.xhtml"},
       {"Text/a.xhtml", "OEBPS/b.xhtml"}},
  };
  for (const Case& c : cases) {
    std::string nodes;
    for (const std::string& page : c.pages) nodes += Node(page);
    const std::string expected =
        kDeclaration + (nodes.empty() ? std::string("<wftoc/>") : "<wftoc>" + nodes + "</wftoc>");
    EXPECT_EQ(Toc(c.manifest, c.spine, c.files), expected) << c.label;
  }
}

TEST_F(TocTest, Failures) {
  EXPECT_EQ(Message("<item id=\"a\" href=\"a.xhtml\"/>", "<itemref idref=\"b\"/>"),
            "Cannot find the homepage of the EPUB file.");
  EXPECT_EQ(Message("<item id=\"\u00E9\" href=\"a.xhtml\"/>", "<itemref idref=\"b\"/>"),
            "Cannot find the homepage of the EPUB file.");
}

TEST_F(TocTest, WrittenAsTheTreeDocumentSavesTheSameNodes) {
  const std::vector<std::string> hrefs = {
      "a&b<c>.xhtml", "q\"uote's.xhtml", "line\r\nbreak", "caf\xC3\xA9 \xE4\xB8\xAD.xhtml", "",
      "x\ry\nz"};
  std::string manifest;
  std::string spine;
  for (std::size_t i = 0; i < hrefs.size(); ++i) {
    std::string escaped = hrefs[i];
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"&", "&amp;"}, {"<", "&lt;"}, {"\"", "&quot;"}, {"\r", "&#13;"}, {"\n", "&#10;"}}) {
      for (std::size_t at = escaped.find(from); at != std::string::npos;
           at = escaped.find(from, at + to.size())) {
        escaped.replace(at, from.size(), to);
      }
    }
    manifest += "<item id=\"i" + std::to_string(i) + "\" href=\"" + escaped + "\"/>";
    spine += "<itemref idref=\"i" + std::to_string(i) + "\"/>";
  }
  const std::string written = Toc(manifest, spine);

  xml::TreeDocument expected = xml::TreeDocument::NewDocument("wftoc");
  const xml::Element& manifest_element =
      *xml::ChildByName(*book_.package_document.RootElement(), "manifest");
  for (const xml::Element* item : xml::ChildElements(manifest_element)) {
    xml::Element& node = xml::AppendChild(*expected.RootElement(), "node");
    const std::string href = xml::AttributeValue(*item, "href");
    xml::SetChildText(node, "imageindex", "0");
    xml::SetChildText(node, "openimgindex", "1");
    xml::SetChildText(node, "title", href);
    xml::SetChildText(node, "page", href);
  }
  EXPECT_EQ(written, expected.SaveDocument());
}

TEST(ManifestIndexLookup, MatchesTheLinearSearchOnManyIds) {
  // Ids in several letter cases, some outside ASCII, looked up by every spelling.
  std::string manifest;
  std::string spine;
  const std::vector<std::string> ids = {
      "a", "B", "\xC3\xA9t\xC3\xA9", "A", "\xC3\x89T\xC3\x89", "b2", "\xC3\x89t\xC3\xA9"};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    manifest += "<item id=\"" + ids[i] + "\" href=\"f" + std::to_string(i) + ".xhtml\"/>";
    spine += "<itemref idref=\"" + ids[i] + "\"/>";
  }
  TempFolder folder;
  EpubBuilder builder("content.opf", "<package><manifest>" + manifest + "</manifest><spine>" +
                                         spine + "</spine></package>");
  WriteFile(folder.Path("b.epub"), builder.Bytes());
  epub::Book book;
  epub::OpenEpub(book, folder.Path("b.epub"));
  const std::string expected = kDeclaration + std::string("<wftoc>") + Node("f0.xhtml") +
                               Node("f1.xhtml") + Node("f2.xhtml") + Node("f0.xhtml") +
                               Node("f2.xhtml") + Node("f5.xhtml") + Node("f2.xhtml") + "</wftoc>";
  EXPECT_EQ(WriteTableOfContents(book), expected);
}

}  // namespace
}  // namespace lintwick::project
