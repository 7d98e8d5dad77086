// Building and editing tree documents, and the bytes they save to.
#include <gtest/gtest.h>

#include <string>

#include "tests/xml/xmllint.h"
#include "xml/tree_document.h"

namespace lintwick::xml {
namespace {

// Parse replaces everything a new TreeDocument starts with, its element "root" included, so the
// result holds only what `bytes` gave.
TreeDocument Parsed(std::string_view bytes) {
  TreeDocument document;
  document.Parse(bytes);
  return document;
}

TEST(NewDocument, SavesDeclarationThenRoot) {
  // The CR LF after the declaration is the writer's own; no line break follows the root.
  EXPECT_EQ(TreeDocument::NewDocument("x").SaveDocument(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<x/>");
}

TEST(NewDocument, BuiltTreeComesOutOnOneLine) {
  TreeDocument document = TreeDocument::NewDocument("wftoc");
  // `root` and each `node` are used again after children were added, so elements must keep their
  // address while the tree grows.
  Element& root = *document.RootElement();
  // The "&" in the second path must come out as "&amp;", while the backslashes pass through
  // unchanged.
  for (const char* href : {"Text\\ch01.xhtml", "Text\\a&b.xhtml"}) {
    Element& node = AppendChild(root, "node");
    SetChildText(node, "imageindex", "0");
    SetChildText(node, "openimgindex", "1");
    SetChildText(node, "title", href);
    SetChildText(node, "page", href);
  }
  // An element that never gets text or children is saved as a single "<empty/>" tag.
  AppendChild(root, "empty");
  const std::string saved = document.SaveDocument();
  EXPECT_EQ(saved,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<wftoc>"
            "<node><imageindex>0</imageindex><openimgindex>1</openimgindex>"
            "<title>Text\\ch01.xhtml</title><page>Text\\ch01.xhtml</page></node>"
            "<node><imageindex>0</imageindex><openimgindex>1</openimgindex>"
            "<title>Text\\a&amp;b.xhtml</title><page>Text\\a&amp;b.xhtml</page></node>"
            "<empty/></wftoc>");
  // Where xmllint is not installed, the comparison of the exact bytes above still decides the
  // test.
  if (test::XmllintAvailable()) {
    EXPECT_TRUE(test::XmllintAccepts(saved));
  }
  EXPECT_EQ(Parsed(saved).SaveDocument(), saved);
}

TEST(SetChildText, EscapesTheFiveCharactersAndReadsBack) {
  TreeDocument document = TreeDocument::NewDocument("r");
  Element& root = *document.RootElement();
  // The value holds all five characters that are escaped, a CR LF and a two-byte UTF-8 character.
  // The CR LF must be saved as one line break, not as CR CR LF.
  const std::string value = "<a href=\"x\">Tom's & Jerry's</a>\r\nline \xC3\xA9";
  SetChildText(root, "v", value);
  const std::string saved = document.SaveDocument();
  EXPECT_EQ(saved,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<r><v>&lt;a href=&quot;x&quot;&gt;"
            "Tom&apos;s &amp; Jerry&apos;s&lt;/a&gt;\r\nline \xC3\xA9</v></r>");
  // Read once from the edited tree and once from the saved bytes, so that escaping is shown to be
  // undone by reading.
  EXPECT_EQ(ChildText(root, "v", ""), value);
  EXPECT_EQ(ChildText(*Parsed(saved).RootElement(), "v", ""), value);
  if (test::XmllintAvailable()) {
    EXPECT_TRUE(test::XmllintAccepts(saved));
  }
}

// The settings document of a project: existing children keep their place and their
// surroundings, missing ones come after the last child.
TEST(SetChildText, EditsInPlace) {
  struct Case {
    std::string content;  // of <s>...</s>
    std::string name;
    std::string value;
    std::string saved_content;
  };
  // Names match without regard to ASCII case and the element keeps its own spelling: "a" finds
  // <A>. Of two equal names the first is changed. Only the text itself is replaced, so the blanks
  // around "old" stay, and setting " old " to nothing leaves two blanks. A CDATA section counts as
  // text: in <![CDATA[old]]>t it becomes "v" and the "t" after it remains, giving "vt". An element
  // left without content is saved as <a/>, and a missing one is added even for an empty value.
  const Case cases[] = {
      {"<a>old</a><b/>", "a", "new", "<a>new</a><b/>"},
      {"<a>old</a><b/>", "c", "new", "<a>old</a><b/><c>new</c>"},
      {"<A>old</A>", "a", "new", "<A>new</A>"},
      {"<a>same</a>", "a", "same", "<a>same</a>"},
      {"<a>\n  old  \n</a>", "a", "new", "<a>\r\n  new  \r\n</a>"},
      {"<a x='1' />", "a", "v", "<a x='1'>v</a>"},
      {"<a></a>", "a", "v", "<a>v</a>"},
      {"<a>\n  <k/>\n</a>", "a", "v", "<a>v\r\n  <k/>\r\n</a>"},
      {"<a><k/>tail</a>", "a", "v", "<a><k/>v</a>"},
      {"<a><![CDATA[old]]>t</a>", "a", "v", "<a>vt</a>"},
      {"<a> old </a>", "a", "", "<a>  </a>"},
      {"<a>old</a>", "a", "", "<a/>"},
      {"<a><![CDATA[old]]></a>", "a", "", "<a/>"},
      {"<a/>", "a", "", "<a/>"},
      {"", "a", "", "<a/>"},
      {"", "a", "-12", "<a>-12</a>"},
      {"<a>x</a><a>y</a>", "a", "z", "<a>z</a><a>y</a>"},
  };
  for (const Case& c : cases) {
    TreeDocument document = Parsed("<s>" + c.content + "</s>");
    SetChildText(*document.RootElement(), c.name, c.value);
    const std::string saved = document.SaveDocument();
    EXPECT_EQ(saved, "<s>" + c.saved_content + "</s>") << c.content;
    // ChildText leaves out the white space around the value, and for <a>vt</a> it gives just the
    // "v" that was set. No case expects "?", so that argument cannot pass for a value.
    EXPECT_EQ(ChildText(*document.RootElement(), c.name, "?"), c.value) << c.content;
  }
}

// A root read as <s/> has to be saved with a start and an end tag once it has a child.
TEST(SetChildText, OnAnEmptyLoadedRootOpensIt) {
  TreeDocument document = Parsed("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<s/>");
  SetChildText(*document.RootElement(), "a", "1");
  EXPECT_EQ(document.SaveDocument(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<s><a>1</a></s>");
}

TEST(AppendChild, ComesAfterTheLastChildOfALoadedElement) {
  TreeDocument document = Parsed("<r>\n  <a/>\n  <!-- end -->\n</r>\n");
  Element& added = AppendChild(*document.RootElement(), "b");
  EXPECT_EQ(added.Parent(), document.RootElement());
  EXPECT_TRUE(added.Attributes().empty());
  // The new element goes behind the comment and the last line break, directly before </r>, and
  // gets no indentation of its own.
  EXPECT_EQ(document.SaveDocument(), "<r>\r\n  <a/>\r\n  <!-- end -->\r\n<b/></r>\r\n");
}

TEST(SaveDocument, KeepsIndentationWithCrLf) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<weftpress>\n  <mainsettings>\n"
      "    <Homepage>old</Homepage>\n    <Title/>\n  </mainsettings>\n</weftpress>\n";
  TreeDocument document = Parsed(text);
  Element& settings = *ChildByName(*document.RootElement(), "mainsettings");
  // Homepage has its text replaced and <Title/> is opened to take some; the line breaks and blanks
  // between the elements stay, with LF saved as CR LF.
  SetChildText(settings, "Homepage", "C:\\Books\\AliceSource\\Text\\ch01.xhtml");
  SetChildText(settings, "Title", "true");
  const std::string saved = document.SaveDocument();
  EXPECT_EQ(saved,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<weftpress>\r\n  <mainsettings>\r\n"
            "    <Homepage>C:\\Books\\AliceSource\\Text\\ch01.xhtml</Homepage>\r\n"
            "    <Title>true</Title>\r\n  </mainsettings>\r\n</weftpress>\r\n");
  if (test::XmllintAvailable()) {
    EXPECT_TRUE(test::XmllintAccepts(saved));
  }
}

TEST(SaveDocument, EditedUtf16DocumentStaysUtf16) {
  // The length is given because the text holds zero bytes, at which a plain C string would end: 2
  // bytes of mark and 4 units of 2 bytes make 10.
  const std::string bytes = std::string("\xFF\xFE<\0r\0/\0>\0", 10);
  TreeDocument document = Parsed(bytes);
  SetChildText(*document.RootElement(), "a", "\xC3\xA9");
  // The UTF-8 bytes C3 A9 are saved as the one unit E9 00. With the mark, 15 units make 2 + 30 =
  // 32 bytes.
  EXPECT_EQ(document.SaveDocument(),
            std::string("\xFF\xFE<\0r\0>\0<\0a\0>\0\xE9\0<\0/\0a\0>\0<\0/\0r\0>\0", 32));
}

}  // namespace
}  // namespace lintwick::xml
