// Lookups on tree documents: names compared without regard to case and prefix included,
// attribute names compared exactly in FindByAttribute, and the rules of element text.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/parsed_tree.h"
#include "xml/tree_document.h"

namespace lintwick::xml {
namespace {

using test::Parsed;

TEST(ElementText, FollowsTheTextRules) {
  struct Case {
    std::string content;  // of <t>...</t>
    std::string text;
  };
  // The result is the first piece of direct content that is not blank; a child element or a
  // comment ends a piece, so "own" is taken and "later" is not. Plain text is trimmed first, then
  // its line feeds become CR LF, then its references are decoded, which is why &#32; and &#10;
  // come through unchanged. Trimming also removes control characters such as 01 and 1F, but not
  // 7F. A CDATA section is taken as it stands. Unknown or incomplete references stay as written
  // and are no fault.
  const Case cases[] = {
      {"", ""},
      {"Alice", "Alice"},
      {" \t\n Alice \n\t ", "Alice"},
      {"A &amp; B", "A & B"},
      {"&lt;&gt;&apos;&quot;", "<>'\""},
      {"caf&#233; &#xE9; &#XE9;", "caf\xC3\xA9 \xC3\xA9 \xC3\xA9"},
      {"&#xFFFF;", "\xEF\xBF\xBF"},
      {"&#x10000; &#65536;", "&#x10000; &#65536;"},  // beyond U+FFFF: as written
      {"&#xD83D;&#xDE00;", "\xF0\x9F\x98\x80"},      // a surrogate pair is one character
      {"&nbsp;&copy; &AMP; &#; &#x; &#12 & lone", "&nbsp;&copy; &AMP; &#; &#x; &#12 & lone"},
      {"line one\nline two", "line one\r\nline two"},
      {"a&#10;b", "a\nb"},     // a reference is decoded after line breaks are widened
      {"&#32;x&#32;", " x "},  // trimmed before references are decoded
      {"\x01\x1F x \x7F", "x \x7F"},
      {"<b>inner</b>own<c/>later", "own"},
      {"  <b>inner</b>  \n  own  ", "own"},
      {"<![CDATA[ raw &amp; <kept> ]]>text", " raw &amp; <kept> "},
      {"text<![CDATA[cdata]]>", "text"},
      {" \n <![CDATA[line\nbreak]]>", "line\nbreak"},
      {"<!-- comment -->after", "after"},
      {"first<!-- c -->second", "first"},
      {"<b>only inner</b>", ""},
  };
  for (const Case& c : cases) {
    const TreeDocument document = Parsed("<t>" + c.content + "</t>");
    EXPECT_EQ(ElementText(*document.RootElement()), c.text) << c.content;
  }
}

// Pieces from every depth are joined with nothing between them, so A, B and C give "ABC", and only
// then do runs of white space shrink to one space. In the fourth row " x ", "& " and "<y>" give "x
// & <y>". CDATA counts as text; comments and processing instructions do not.
TEST(ShownText, AllTheTextBelowWithWhiteSpaceCollapsed) {
  const struct {
    std::string content;  // of <t>...</t>
    std::string text;
  } cases[] = {
      {"", ""},
      {"  Chapter\n\t <em>One</em>  ", "Chapter One"},
      {"A<b>B</b>C", "ABC"},
      {"<a> x </a><!-- no --><?pi no?><b>&amp; <![CDATA[<y>]]></b>", "x & <y>"},
      {"<s> </s>\n<s>\r\n</s>", ""},
  };
  for (const auto& c : cases) {
    const TreeDocument document = Parsed("<t>" + c.content + "</t>");
    EXPECT_EQ(ShownText(*document.RootElement()), c.text) << c.content;
  }
  // Deeper than a call stack would go.
  std::string deep;
  // The start tags are never closed, and the parser accepts that. Parsing, collecting the text and
  // destroying the tree all meet this depth, so recursion in any of them could overflow the stack.
  for (int i = 0; i < 200000; ++i) deep += "<d>";
  deep += "bottom";
  const TreeDocument document = Parsed(deep);
  EXPECT_EQ(ShownText(*document.RootElement()), "bottom");
}

TEST(ChildText, EmptyElementGivesEmptyTextAndMissingGivesDefault) {
  const TreeDocument document = Parsed(
      "<package><metadata><dc:title/><DC:Creator>  Lewis\nCarroll </DC:Creator>"
      "<title>plain</title></metadata></package>");
  const Element& metadata = *ChildByName(*document.RootElement(), "metadata");
  // The element is there but empty, so its own "" is returned and the default is not used.
  EXPECT_EQ(ChildText(metadata, "dc:title", "No title"), "");
  EXPECT_EQ(ChildText(metadata, "dc:creator", "No author"), "Lewis\r\nCarroll");
  EXPECT_EQ(ChildText(metadata, "dc:publisher", "none"), "none");
  // Neither dc:title nor the plain title stands in for another prefix: the name has to match as a
  // whole.
  EXPECT_EQ(ChildText(metadata, "opf:title", "No title"), "No title");
}

TEST(ChildByName, IgnoresCaseKeepsPrefixAndLooksOnlyAtDirectChildren) {
  const TreeDocument document = Parsed(
      "<r>text<!-- c --><?p?><DC:Title>1</DC:Title><dc:title>2</dc:title>"
      "<deep><x/></deep><\xC3\x89l\xC3\xA9ment/></r>");
  const Element& root = *document.RootElement();
  // ASSERT leaves the test on a null result, so the next line can safely dereference it.
  ASSERT_NE(ChildByName(root, "dc:title"), nullptr);
  // Of two names that differ only in case, the first is returned, whereas ItemByName on field
  // documents returns the last.
  EXPECT_EQ(ChildByName(root, "dc:title")->Name(), "DC:Title");
  EXPECT_EQ(ChildByName(root, "title"), nullptr);
  EXPECT_EQ(ChildByName(root, "x"), nullptr);
  EXPECT_EQ(ChildByName(root, "p"), nullptr);
  ASSERT_NE(ChildByName(root, "\xC3\xA9l\xC3\xA9ment"), nullptr);  // case folded by the locale
}

TEST(FindByAttribute, SearchesInDocumentOrder) {
  const TreeDocument document = Parsed(
      "<container><rootfiles>"
      "<rootfile id=\"1\" Media-Type=\"application/oebps-package+xml\"/>"
      "<rootfile id=\"2\" media-type=\"application/pdf\"/>"
      "<wrap><ROOTFILE id=\"3\" media-type=\"APPLICATION/OEBPS-PACKAGE+XML\"><rootfile id=\"4\" "
      "media-type=\"application/oebps-package+xml\"/></ROOTFILE></wrap>"
      "<rootfile id=\"5\" media-type=\"application/oebps-package&#43;xml\"/>"
      "</rootfiles><rootfile id=\"6\" media-type=\"x\"/></container>");
  const Element& root = *document.RootElement();
  // Turns a null result into "none", which differs from the "" that AttributeValue gives for an
  // element without an id.
  const auto id = [](const Element* element) {
    return element == nullptr ? std::string("none") : AttributeValue(*element, "id");
  };
  const std::string media = "application/oebps-package+xml";
  // The last argument chooses between searching all levels (true) and direct children only
  // (false). Here 1 is passed over because its attribute is spelled Media-Type and 2 because of
  // its value; 3 matches, since neither the element name nor the value is compared by case.
  EXPECT_EQ(id(FindByAttribute(root, "rootfile", "media-type", media, true)), "3");
  // The only rootfile directly below the root is 6, and its value is "x".
  EXPECT_EQ(id(FindByAttribute(root, "rootfile", "media-type", media, false)), "none");
  const Element& rootfiles = *ChildByName(root, "rootfiles");
  // The search does not go down into wrap, so 3 and 4 are not seen. The value of 5 is compared
  // after decoding, where &#43; is a plus sign.
  EXPECT_EQ(id(FindByAttribute(rootfiles, "rootfile", "media-type", media, false)), "5");
  EXPECT_EQ(id(FindByAttribute(rootfiles, "rootfile", "Media-Type", media, false)), "1");
  EXPECT_EQ(id(FindByAttribute(root, "rootfile", "media-type", "X", true)), "6");
  // The node itself is never examined, only what is below it.
  const Element& third = *FindByAttribute(root, "rootfile", "id", "3", true);
  EXPECT_EQ(id(FindByAttribute(third, "rootfile", "id", "3", true)), "none");
  EXPECT_EQ(id(FindByAttribute(third, "rootfile", "id", "4", false)), "4");
}

// HREF comes first and wins, even though a later attribute has the exact spelling asked for.
// References are decoded, but %20 is left alone, and the unknown &x; stays as written. A missing
// attribute gives "", so the result does not tell it from an empty one.
TEST(AttributeValue, FirstMatchWithoutCaseDecoded) {
  const TreeDocument document =
      Parsed("<item HREF=\"a&amp;b%20c.xhtml#f\" href=\"second\" t='&#x41;&quot;&x;'/>");
  const Element& item = *document.RootElement();
  EXPECT_EQ(AttributeValue(item, "href"), "a&b%20c.xhtml#f");
  EXPECT_EQ(AttributeValue(item, "T"), "A\"&x;");
  EXPECT_EQ(AttributeValue(item, "missing"), "");
}

// Nothing is resolved here: names keep their prefix, and xmlns declarations appear among the
// ordinary attributes. A caller can find the meaning of a prefix by walking up through Parent()
// until it is null, which it is at the root.
TEST(Element, GivesWhatNamespaceResolutionNeeds) {
  const TreeDocument document = Parsed(
      "<opf:package xmlns:opf=\"http://www.idpf.org/2007/opf\" xmlns:dc='urn:dc'>"
      "<opf:metadata><dc:title a:b=\"x&amp;y\">T</dc:title></opf:metadata></opf:package>");
  const Element& root = *document.RootElement();
  EXPECT_EQ(root.Name(), "opf:package");
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_EQ(ChildByName(root, "metadata"), nullptr);
  const Element& metadata = *ChildByName(root, "opf:metadata");
  const Element& title = *ChildByName(metadata, "dc:title");
  EXPECT_EQ(title.Parent(), &metadata);
  EXPECT_EQ(title.Parent()->Parent(), &root);
  // Checked with ASSERT because the lines below index into the list without a bounds check.
  ASSERT_EQ(root.Attributes().size(), 2u);
  EXPECT_EQ(root.Attributes()[0].name, "xmlns:opf");
  EXPECT_EQ(root.Attributes()[0].raw_value, "http://www.idpf.org/2007/opf");
  EXPECT_EQ(root.Attributes()[1].quote, '\'');
  // The stored value is the text between the quotes with its references intact; decoding is a
  // separate step, done by DecodeAttributeValue.
  EXPECT_EQ(title.Attributes()[0].raw_value, "x&amp;y");
  EXPECT_EQ(DecodeAttributeValue(title.Attributes()[0].raw_value), "x&y");
}

TEST(ChildElements, OnlyElementsInOrder) {
  const TreeDocument document = Parsed(
      "<spine>\n  <itemref idref=\"a\"/>text<!-- c --><![CDATA[x]]>\n  <other/><?p?></spine>");
  // The pointers refer to elements of the document and must not be used after it is gone. Text,
  // comments, CDATA and processing instructions are left out.
  const std::vector<Element*> children = ChildElements(*document.RootElement());
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0]->Name(), "itemref");
  EXPECT_EQ(children[1]->Name(), "other");
  // An element without children gives an empty vector, so the result can be looped over without a
  // check.
  EXPECT_TRUE(ChildElements(*children[0]).empty());
}

}  // namespace
}  // namespace lintwick::xml
