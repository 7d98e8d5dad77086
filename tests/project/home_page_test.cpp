/*
 * Builds a small EPUB for every case and checks which page FindHomePage picks from its spine.
 * Package wraps a spine fragment in a fixed manifest, and HomePage writes the archive to disk,
 * opens it and returns the href or the error as one string. A table can therefore mix expected
 * pages with expected failures.
 */
#include "project/home_page.h"

#include <gtest/gtest.h>

#include "epub/open_epub.h"
#include "tests/support/epub_builder.h"
#include "tests/support/temp_folder.h"

namespace lintwick::project {
namespace {

using test::EpubBuilder;
using test::TempFolder;
using test::WriteFile;

std::string HomePage(const std::string& package) {
  // Declared before the book, so the book is destroyed first and the folder after it.
  TempFolder folder;
  WriteFile(folder.Path("b.epub"), EpubBuilder("OEBPS/content.opf", package).Bytes());
  epub::Book book;
  epub::OpenEpub(book, folder.Path("b.epub"));
  // Only FindHomePage is inside the try: an exception from OpenEpub is not turned into an "error:
  // " string but fails the test.
  try {
    return FindHomePage(book);
  } catch (const std::exception& error) {
    return std::string("error: ") + error.what();
  }
}

std::string Package(const std::string& spine) {
  return "<package><manifest><item id=\"a\" href=\"Text/a.xhtml\"/><item id=\"b\" "
         "href=\"Text/b.xhtml\"/><item id=\"c\" href=\"c.xhtml\"/></manifest><spine>" +
         spine + "</spine></package>";
}

TEST(HomePage, FirstLinearItemrefElseTheFirstChild) {
  // Only an explicit linear="yes", in either letter case, wins over the first child. With no such
  // itemref, an element of another name can supply the page: other with idref c gives c.xhtml,
  // though an unmarked itemref follows it.
  const std::pair<std::string, std::string> cases[] = {
      {"<itemref idref=\"a\"/><itemref idref=\"b\"/>", "Text/a.xhtml"},
      {"<itemref idref=\"a\" linear=\"no\"/><itemref idref=\"b\" linear=\"YES\"/>", "Text/b.xhtml"},
      {"<itemref idref=\"a\" linear=\"no\"/><itemref idref=\"b\" linear=\"no\"/>", "Text/a.xhtml"},
      {"<other idref=\"c\"/><ITEMREF idref=\"b\" linear=\"yes\"/>", "Text/b.xhtml"},
      {"<other idref=\"c\"/><itemref idref=\"b\"/>", "c.xhtml"},
      {"<itemref idref=\"A\"/>", "Text/a.xhtml"},
      {"<itemref idref=\"zzz\"/>", "error: Cannot find the homepage of the EPUB file."},
      {"<!-- nothing -->", "error: Empty spine element in EPUB definition. Cannot continue."},
  };
  for (const auto& [spine, expected] : cases)
    EXPECT_EQ(HomePage(Package(spine)), expected) << spine;
}

TEST(HomePage, MissingParts) {
  EXPECT_EQ(HomePage("<package><manifest/></package>"),
            "error: Spine element is missing in EPUB definition. Cannot continue.");
  EXPECT_EQ(HomePage("<package><spine><itemref idref=\"a\"/></spine></package>"),
            "error: Manifest element is missing in EPUB definition. Cannot continue.");
}

// The first itemref is linear="no", so b.xhtml can only come from recognising the prefixed
// elements and the linear mark, not from falling back to the first child.
TEST(HomePage, NamespacedPackage) {
  EXPECT_EQ(HomePage("<o:package xmlns:o=\"http://www.idpf.org/2007/opf\"><o:manifest>"
                     "<o:item id=\"a\" href=\"a.xhtml\"/><o:item id=\"b\" href=\"b.xhtml\"/>"
                     "</o:manifest><o:spine><o:itemref idref=\"a\" linear=\"no\"/>"
                     "<o:itemref idref=\"b\" linear=\"yes\"/></o:spine></o:package>"),
            "b.xhtml");
}

}  // namespace
}  // namespace lintwick::project
