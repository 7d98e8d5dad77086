/*
 * Checks the table of contents XML written for an EPUB book, with one node per spine item, titled
 * by its file name or, on request, by the book's own navigation labels. The fixture turns manifest
 * and spine fragments into a small EPUB in a temporary folder, opens it and returns the written
 * text. That text is compared whole, so element order, escaping and the absence of white space
 * between nodes all count. The last tests cover escaping against the XML tree writer and the
 * matching of ids that differ only in case.
 */
#include "project/table_of_contents.h"

#include <gtest/gtest.h>

#include <map>

#include "epub/open_epub.h"
#include "tests/support/epub_builder.h"
#include "tests/support/temp_folder.h"

namespace lintwick::project {
namespace {

using test::EpubBuilder;
using test::TempFolder;
using test::WriteFile;

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

// Gives the node expected when the title is the file name, so the same text fills both title and
// page. The text is inserted as it stands and must already be escaped for XML. An empty text gives
// the self-closed forms, <title/> and <page/>, because the comparison is by bytes.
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
  // Builds the book, opens it into book_ and returns the written table. Names in `files` and
  // `documents` are archive entry names counted from the archive root, while manifest hrefs are
  // relative to OEBPS. `spine_attributes` goes directly after "<spine", so it needs its own
  // leading space, as in " toc=\"other\"".
  std::string Toc(const std::string& manifest, const std::string& spine,
                  const std::vector<std::string>& files = {},
                  const std::map<std::string, std::string>& documents = {},
                  TocTitles titles = TocTitles::kFileNames,
                  const std::string& spine_attributes = "") {
    const std::string package =
        "<package xmlns=\"http://www.idpf.org/2007/opf\"><metadata/><manifest>" + manifest +
        "</manifest><spine" + spine_attributes + ">" + spine + "</spine></package>";
    EpubBuilder builder("OEBPS/content.opf", package);
    // Only the presence of these entries matters, so a single byte serves as content; documents
    // that are to be parsed go in through the map below and are stored deflated.
    for (const std::string& file : files) builder.Add(file, "x");
    for (const auto& [name, content] : documents) builder.Add(name, content, test::zip::kDeflated);
    // A new file each time: the book opened last is still held.
    const std::string number = std::to_string(++books_);
    const std::string path = folder_.Path("b" + number + ".epub");
    WriteFile(path, builder.Bytes());
    epub::OpenEpub(book_, path);
    return WriteTableOfContents(book_, titles);
  }
  // Returns the text of the exception that Toc throws. An empty result means that nothing was
  // thrown, so a missing error shows up as a failed comparison with the expected message.
  std::string Message(const std::string& manifest, const std::string& spine) {
    try {
      Toc(manifest, spine);
    } catch (const std::exception& error) {
      return error.what();
    }
    return "";
  }

  TempFolder folder_;
  // Kept in the fixture so that a test can still read the package document after Toc has returned.
  // Every call to Toc opens the next book into this same object.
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
  // The first and last cases differ in where the files lie. With everything below OEBPS the pages
  // read "Text/cover.xhtml", without the folder; once an item lies in ../Text, the content root
  // moves up and "b.xhtml" becomes "OEBPS/b.xhtml".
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
    // A spine that yields no node is expected as the self-closed root, not as an opening and
    // closing pair; the case with the "ItemRef" element gets here with no pages.
    const std::string expected =
        kDeclaration + (nodes.empty() ? std::string("<wftoc/>") : "<wftoc>" + nodes + "</wftoc>");
    EXPECT_EQ(Toc(c.manifest, c.spine, c.files), expected) << c.label;
  }
}

// With the book's labels asked for: the first label of the "toc" nav whose link leads to the
// page, else of the NCX; the file name where there is none.
TEST_F(TocTest, TitlesFromTheBooksNavigationOnRequest) {
  const std::string chapters =
      "<item id=\"c1\" href=\"Text/c1.xhtml\"/>"
      "<item id=\"c2\" href=\"Text/c2.xhtml\"/>"
      "<item id=\"c3\" href=\"Text/c3.xhtml\"/>";
  const std::string spine = "<itemref idref=\"c1\"/><itemref idref=\"c2\"/><itemref idref=\"c3\"/>";
  const std::vector<std::string> files = {"OEBPS/Text/c1.xhtml", "OEBPS/Text/c2.xhtml",
                                          "OEBPS/Text/c3.xhtml"};
  // The properties attribute is a list separated by spaces, so "nav" has to be found as one word
  // among several.
  const std::string nav_item =
      "<item id=\"nav\" href=\"Nav/nav.xhtml\" properties=\"scripted nav\"/>";
  // Nothing in the spine refers to this item in the cases that use it, which leaves its media type
  // to identify it as the NCX.
  const std::string ncx_item =
      "<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>";
  // Links are relative to OEBPS/Nav, so ../Text/c1.xhtml leads to the page Text/c1.xhtml. The
  // landmarks nav stands first and labels c2, yet its label must not be used. Chapter c1 is linked
  // twice and keeps "Chapter One & more" over "Later". The remote link ends in Text/c3.xhtml but
  // is no page of the book, so c3 keeps its file name.
  const std::string nav =
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">"
      "<body><nav epub:type=\"landmarks\"><ol><li><a href=\"../Text/c2.xhtml\">Landmark</a></li>"
      "</ol></nav><nav epub:type=\"toc\"><ol><li><a href=\"../Text/c1.xhtml#start\"> Chapter "
      "<em>One</em>\n   &amp; more</a><ol><li><a href=\"../Text/c1.xhtml#later\">Later</a></li>"
      "</ol></li><li><a href=\"../Text/c2.xhtml\"><![CDATA[Two]]></a></li><li><a "
      "href=\"http://example.com/Text/c3.xhtml\">Remote</a></li></ol></nav></body></html>";
  const std::string landmarks_only =
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">"
      "<body><nav epub:type=\"landmarks\"><ol><li><a href=\"../Text/c2.xhtml\">Landmark</a></li>"
      "</ol></nav></body></html>";
  // The second navPoint is nested in the first, so its label is found only by descending. "NCX
  // two" has two spaces that collapse to one, "#x" is dropped from its link, and c3 has no label
  // here either.
  const std::string ncx =
      "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\"><navMap><navPoint id=\"p1\">"
      "<navLabel><text>NCX one</text></navLabel><content src=\"Text/c1.xhtml\"/>"
      "<navPoint id=\"p2\"><navLabel><text>NCX  two</text></navLabel><content "
      "src=\"Text/c2.xhtml#x\"/></navPoint></navPoint></navMap></ncx>";
  // Unlike Node, takes a title that differs from the page. Both are inserted as they stand, so the
  // caller writes "&amp;" for an ampersand.
  const auto titled = [](const std::string& title, const std::string& page) {
    return "<node><imageindex>0</imageindex><openimgindex>1</openimgindex><title>" + title +
           "</title><page>" + page + "</page></node>";
  };
  const std::string file_names =
      Node("Text/c1.xhtml") + Node("Text/c2.xhtml") + Node("Text/c3.xhtml");
  // The fields follow the parameters of Toc, apart from the spine and the files, which are the
  // same for every case; `nodes` is the expected text between the wftoc tags.
  struct Case {
    const char* label;
    std::string manifest;
    std::map<std::string, std::string> documents;
    TocTitles titles;
    std::string spine_attributes;
    std::string nodes;
  };
  const Case cases[] = {
      {"the toc nav: markup dropped, white space collapsed, fragments dropped, first label wins",
       chapters + nav_item + ncx_item,
       {{"OEBPS/Nav/nav.xhtml", nav}, {"OEBPS/toc.ncx", ncx}},
       TocTitles::kNavigation,
       "",
       titled("Chapter One &amp; more", "Text/c1.xhtml") + titled("Two", "Text/c2.xhtml") +
           Node("Text/c3.xhtml")},
      {"the NCX the spine names",
       chapters + "<item id=\"other\" href=\"toc.ncx\"/>",
       {{"OEBPS/toc.ncx", ncx}},
       TocTitles::kNavigation,
       " toc=\"other\"",
       titled("NCX one", "Text/c1.xhtml") + titled("NCX two", "Text/c2.xhtml") +
           Node("Text/c3.xhtml")},
      {"a navigation document without a toc nav: the NCX",
       chapters + nav_item + ncx_item,
       {{"OEBPS/Nav/nav.xhtml", landmarks_only}, {"OEBPS/toc.ncx", ncx}},
       TocTitles::kNavigation,
       "",
       titled("NCX one", "Text/c1.xhtml") + titled("NCX two", "Text/c2.xhtml") +
           Node("Text/c3.xhtml")},
      {"neither document: the file names", chapters, {}, TocTitles::kNavigation, "", file_names},
      {"a navigation document that is not there: the file names",
       chapters + nav_item,
       {},
       TocTitles::kNavigation,
       "",
       file_names},
      {"labels not asked for",
       chapters + nav_item + ncx_item,
       {{"OEBPS/Nav/nav.xhtml", nav}, {"OEBPS/toc.ncx", ncx}},
       TocTitles::kFileNames,
       "",
       file_names},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Toc(c.manifest, spine, files, c.documents, c.titles, c.spine_attributes),
              kDeclaration + std::string("<wftoc>") + c.nodes + "</wftoc>")
        << c.label;
  }
}

TEST_F(TocTest, Failures) {
  // The idref names no manifest item, which is an error and not an empty node; an item that exists
  // but has no href does give an empty node.
  EXPECT_EQ(Message("<item id=\"a\" href=\"a.xhtml\"/>", "<itemref idref=\"b\"/>"),
            "Cannot find the homepage of the EPUB file.");
  // An id outside ASCII must not upset the comparison of ids: "b" still matches nothing and the
  // same message comes out.
  EXPECT_EQ(Message("<item id=\"\u00E9\" href=\"a.xhtml\"/>", "<itemref idref=\"b\"/>"),
            "Cannot find the homepage of the EPUB file.");
}

TEST_F(TocTest, WrittenAsTheTreeDocumentSavesTheSameNodes) {
  // Markup characters, both kinds of quote, CR LF, a lone CR, a lone LF, multi-byte UTF-8 and an
  // empty value: the places where two XML writers could differ.
  const std::vector<std::string> hrefs = {
      "a&b<c>.xhtml", "q\"uote's.xhtml", "line\r\nbreak", "caf\xC3\xA9 \xE4\xB8\xAD.xhtml", "",
      "x\ry\nz"};
  std::string manifest;
  std::string spine;
  for (std::size_t i = 0; i < hrefs.size(); ++i) {
    std::string escaped = hrefs[i];
    // The ampersand has to be replaced first. Done last, it would turn the "&lt;" made from "<"
    // into "&amp;lt;". Line breaks become character references because an XML parser turns raw
    // ones in an attribute value into spaces.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"&", "&amp;"}, {"<", "&lt;"}, {"\"", "&quot;"}, {"\r", "&#13;"}, {"\n", "&#10;"}}) {
      // The search resumes after the inserted text. Starting again at the same place would find
      // the ampersand of "&amp;" once more and never end.
      for (std::size_t at = escaped.find(from); at != std::string::npos;
           at = escaped.find(from, at + to.size())) {
        escaped.replace(at, from.size(), to);
      }
    }
    manifest += "<item id=\"i" + std::to_string(i) + "\" href=\"" + escaped + "\"/>";
    spine += "<itemref idref=\"i" + std::to_string(i) + "\"/>";
  }
  // Must run before the manifest is read below, since this call is what opens the book into book_.
  const std::string written = Toc(manifest, spine);

  xml::TreeDocument expected = xml::TreeDocument::NewDocument("wftoc");
  const xml::Element& manifest_element =
      *xml::ChildByName(*book_.package_document.RootElement(), "manifest");
  // The spine refers to the items one by one in manifest order, so walking the manifest gives the
  // nodes in the order of the written table.
  for (const xml::Element* item : xml::ChildElements(manifest_element)) {
    xml::Element& node = xml::AppendChild(*expected.RootElement(), "node");
    const std::string href = xml::AttributeValue(*item, "href");
    // The four children are added in the order in which the table writes them; another order would
    // fail the comparison.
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
  // Seven spellings of four ids: a, b, b2 and the accented word, which comes in three mixes of
  // letter case.
  const std::vector<std::string> ids = {
      "a", "B", "\xC3\xA9t\xC3\xA9", "A", "\xC3\x89T\xC3\x89", "b2", "\xC3\x89t\xC3\xA9"};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    manifest += "<item id=\"" + ids[i] + "\" href=\"f" + std::to_string(i) + ".xhtml\"/>";
    spine += "<itemref idref=\"" + ids[i] + "\"/>";
  }
  TempFolder folder;
  // The package document lies at the archive root and has no namespace here, unlike the books of
  // the fixture.
  EpubBuilder builder("content.opf", "<package><manifest>" + manifest + "</manifest><spine>" +
                                         spine + "</spine></package>");
  WriteFile(folder.Path("b.epub"), builder.Bytes());
  epub::Book book;
  epub::OpenEpub(book, folder.Path("b.epub"));
  // Each idref leads to the first item whose id is equal apart from letter case. "A" at index 3
  // finds "a" at index 0 and so gives f0, and the accented spellings at 4 and 6 both give f2. "b2"
  // is an id of its own and gives f5.
  const std::string expected = kDeclaration + std::string("<wftoc>") + Node("f0.xhtml") +
                               Node("f1.xhtml") + Node("f2.xhtml") + Node("f0.xhtml") +
                               Node("f2.xhtml") + Node("f5.xhtml") + Node("f2.xhtml") + "</wftoc>";
  EXPECT_EQ(WriteTableOfContents(book), expected);
}

}  // namespace
}  // namespace lintwick::project
