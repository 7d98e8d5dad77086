// Reading tree documents and saving them again: encodings, exact round trips, malformed input,
// and inputs built to exhaust a careless reader.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/parsed_tree.h"
#include "xml/tree_document.h"

namespace lintwick::xml {
namespace {

using namespace std::string_literals;

std::string Crlf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string Utf16(std::u16string_view text, bool big_endian) {
  std::string bytes;
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? high : low;
    bytes += big_endian ? low : high;
  }
  return bytes;
}

using test::Parsed;

TEST(TreeDocument, StartsWithAnEmptyRootNamedRoot) {
  const TreeDocument document;
  ASSERT_NE(document.RootElement(), nullptr);
  EXPECT_EQ(document.RootElement()->Name(), "root");
  EXPECT_EQ(document.SaveDocument(), "<root/>");
}

// Documents whose tags are written as the writer writes them: saving gives back exactly what was
// read, once line ends are CR LF.
TEST(TreeDocument, SavesWhatItReadWithCrLfLineEnds) {
  const std::string cases[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<package>\n  <metadata>\n"
      "    <dc:title>T</dc:title>\n  </metadata>\n</package>\n",
      "<?xml version='1.0' encoding='utf-8'?>\r\n<a x='1' y=\"2\" z='3'>t</a>",
      "<a><!-- a comment --><?pi data?><![CDATA[<not> & markup]]></a>",
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"x.dtd\">\n<html/>",
      "<a>&amp; &lt; &#233; &#xE9; &nbsp; & lone</a>",
      "<a b=\"1\n2\" c='&apos;'/>",
      "\n\n<a/>\n<!-- after -->\n",
      "<a>\t<b/> <c/>\n</a>",
      "<a>x > y</a>",
      "<a>2 < 3 <= 4</a>",
      "<x:a xmlns:x=\"urn:x\"><x:b x:c=\"d\"/></x:a>",
      "<a>caf\xC3\xA9 \xE4\xB8\xAD\xF0\x9F\x98\x80</a>",
      "<a>\xFF\xFE invalid UTF-8 kept</a>",
  };
  for (const std::string& input : cases) {
    std::string normalized = input;
    for (std::size_t p; (p = normalized.find("\r\n")) != std::string::npos;) normalized.erase(p, 1);
    // The line break after the declaration is the writer's own CR LF.
    EXPECT_EQ(Parsed(input).SaveDocument(), Crlf(normalized)) << input;
  }
}

// Tags are written from the element's name and attributes: a blank before each attribute, "=",
// its value in the quotes it was read with, and "/>" for an element without content.
TEST(TreeDocument, TagsAreWrittenAnew) {
  struct Case {
    std::string input;
    std::string saved;
  };
  const Case cases[] = {
      {"<a  x = 'y' ><c></c></a  >", "<a x='y'><c/></a>"},
      {"<?xml version='1.0'?>\r\n<a x='1' y=\"2\"  z = '3' >t</a  >",
       "<?xml version='1.0'?>\r\n<a x='1' y=\"2\" z='3'>t</a>"},
      {"<a\n  b=\"1\"\n  c=\"2\"/>", "<a b=\"1\" c=\"2\"/>"},
      {"<a\tb=\"1\"\n/>", "<a b=\"1\"/>"},
      {"<a>\t<b /> <c></c>\n</a>", "<a>\t<b/> <c/>\r\n</a>"},
      {"<a><!-- c --></a>", "<a><!-- c --></a>"},
      {"<a b c=\"1\">t</a>", "<a b=\"\" c=\"1\">t</a>"},
      {"<a b=c>t</a>", "<a b=\"c\">t</a>"},
      {"<a b=x\"y>t</a>", "<a b='x\"y'>t</a>"},
      {"<a b=x\"y'z>t</a>", "<a b=\"x&quot;y'z\">t</a>"},
  };
  for (const Case& c : cases) {
    const TreeDocument document = Parsed(c.input);
    EXPECT_EQ(document.SaveDocument(), c.saved) << c.input;
    EXPECT_EQ(Parsed(c.saved).SaveDocument(), c.saved) << c.input;
  }
  EXPECT_EQ(AttributeValue(*Parsed("<a b=x\"y'z>t</a>").RootElement(), "b"), "x\"y'z");
  EXPECT_EQ(AttributeValue(*Parsed("<a b=\"x&quot;y'z\"/>").RootElement(), "b"), "x\"y'z");
}

TEST(TreeDocument, LoneCrIsALineBreak) {
  EXPECT_EQ(Parsed("<a>1\r2\r\n3\n4</a>").SaveDocument(), "<a>1\r\n2\r\n3\r\n4</a>");
}

// One line break directly after the declaration is taken by the reader, and the writer always
// puts one there: with none it gains one, with one it keeps it, with two it keeps both.
TEST(TreeDocument, LineBreakAfterTheDeclaration) {
  struct Case {
    std::string input;
    std::string saved;
  };
  const Case cases[] = {
      {"<?xml version=\"1.0\"?><a/>", "<?xml version=\"1.0\"?>\r\n<a/>"},
      {"<?xml version=\"1.0\"?>\n<a/>", "<?xml version=\"1.0\"?>\r\n<a/>"},
      {"<?xml version=\"1.0\"?>\r\n<a/>", "<?xml version=\"1.0\"?>\r\n<a/>"},
      {"<?xml version=\"1.0\"?>\n\n<a/>", "<?xml version=\"1.0\"?>\r\n\r\n<a/>"},
      {"<?xml version=\"1.0\"?> <a/>", "<?xml version=\"1.0\"?>\r\n <a/>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed(c.input).SaveDocument(), c.saved) << c.input;
}

// The declaration is written from its attributes: one blank before each, quotes as read.
TEST(TreeDocument, DeclarationIsWrittenFromItsAttributes) {
  EXPECT_EQ(Parsed("<?xml  version = '1.0'\n encoding=\"utf-8\" ?>\n<a/>").SaveDocument(),
            "<?xml version='1.0' encoding=\"utf-8\"?>\r\n<a/>");
  // Not a declaration: a processing instruction whose target only starts with "xml".
  EXPECT_EQ(Parsed("<?xml-stylesheet href=\"s.css\"?><a/>").SaveDocument(),
            "<?xml-stylesheet href=\"s.css\"?><a/>");
}

TEST(TreeDocument, ReadsAndSavesEachEncodingAsRead) {
  const std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a>\u00E9\u4E2D</a>";
  const std::u16string saved_text =
      u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<a>\u00E9\u4E2D</a>";
  struct Case {
    std::string name;
    std::string bytes;
    std::string saved;
  };
  const Case cases[] = {
      {"UTF-16 LE with BOM", "\xFF\xFE"s + Utf16(text, false),
       "\xFF\xFE"s + Utf16(saved_text, false)},
      {"UTF-16 BE with BOM", "\xFE\xFF"s + Utf16(text, true),
       "\xFE\xFF"s + Utf16(saved_text, true)},
      {"UTF-16 LE without BOM", Utf16(text, false), Utf16(saved_text, false)},
      {"UTF-16 BE without BOM", Utf16(text, true), Utf16(saved_text, true)},
      {"UTF-8 with BOM, saved without", "\xEF\xBB\xBF<a>\xC3\xA9</a>", "<a>\xC3\xA9</a>"},
      // Text that would read back as a mark, or as UTF-16, keeps the mark before it.
      {"UTF-8 beginning with U+FEFF after its BOM", "\xEF\xBB\xBF\xEF\xBB\xBF<a>\xC3\xA9</a>",
       "\xEF\xBB\xBF\xEF\xBB\xBF<a>\xC3\xA9</a>"},
      {"UTF-8 beginning with FF FE after its BOM", "\xEF\xBB\xBF\xFF\xFE<a>\xC3\xA9</a>",
       "\xEF\xBB\xBF\xFF\xFE<a>\xC3\xA9</a>"},
  };
  for (const Case& c : cases) {
    const TreeDocument document = Parsed(c.bytes);
    ASSERT_NE(document.RootElement(), nullptr) << c.name;
    EXPECT_EQ(document.RootElement()->Name(), "a") << c.name;
    EXPECT_EQ(ElementText(*document.RootElement()),
              c.name.starts_with("UTF-8") ? "\xC3\xA9" : "\xC3\xA9\xE4\xB8\xAD")
        << c.name;
    EXPECT_EQ(document.SaveDocument(), c.saved) << c.name;
  }
}

// Without a byte-order mark, a declaration in 16-bit units is only taken as UTF-16 when it
// says so; every other document is read as UTF-8.
TEST(TreeDocument, Utf16WithoutMarkNeedsItsDeclaration) {
  const std::string bytes = Utf16(u"<?xml version=\"1.0\"?><a/>", false);
  EXPECT_EQ(Parsed(bytes).SaveDocument().substr(0, bytes.size()), bytes);
  EXPECT_EQ(Parsed("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>").RootElement()->Name(), "a");
}

// Malformed documents keep the elements that could be built; saving them gives back what was
// read between the tags, and an end tag to every element but those the text ended inside.
TEST(TreeDocument, MalformedInputKeepsWhatCouldBeBuilt) {
  struct Case {
    std::string input;
    std::string root;      // "" when there is no root element
    std::string children;  // names of the root's child elements, in order
    std::string saved;
  };
  const Case cases[] = {
      {"", "", "", ""},
      {"just text", "", "", "just text"},
      {"<!-- only a comment -->", "", "", "<!-- only a comment -->"},
      {"<", "", "", "<"},
      {"<a", "", "", "<a"},
      {"<a><b><c>", "a", "b", "<a><b><c/>"},
      {"<a><b>t<c>", "a", "b", "<a><b>t<c/>"},
      {"<a><b></a><c/>", "a", "b", "<a><b/></a><c/>"},  // </a> closes b as well; c follows a
      {"<a><b></x><c/></b></a>", "a", "b", "<a><b></x><c/></b></a>"},
      {"<a></b><c/></a>", "a", "c", "<a></b><c/></a>"},
      {"<a><b x=\"1></b></a>", "a", "", "<a><b x=\"1></b></a>"},
      {"<a><!-- open comment <b/></a>", "a", "", "<a><!-- open comment <b/></a>"},
      {"<a><![CDATA[ open <b/></a>", "a", "", "<a><![CDATA[ open <b/></a>"},
      {"</a><b/>", "b", "", "</a><b/>"},
      {"<a/><b/>", "a", "", "<a/><b/>"},
      {"<a><b/></a></a></a>", "a", "b", "<a><b/></a></a></a>"},
      {"<1a/><_b/>", "_b", "", "<1a/><_b/>"},
      {"<a><b =\"1\" c d=e/ f/></a>", "a", "b", "<a><b c=\"\" d=\"e/\" f=\"\"/></a>"},
  };
  for (const Case& c : cases) {
    const TreeDocument document = Parsed(c.input);
    const Element* root = document.RootElement();
    EXPECT_EQ(root != nullptr ? root->Name() : "", c.root) << c.input;
    std::string children;
    if (root != nullptr) {
      for (const Element* child : ChildElements(*root)) children += child->Name();
    }
    EXPECT_EQ(children, c.children) << c.input;
    EXPECT_EQ(document.SaveDocument(), c.saved) << c.input;
    EXPECT_EQ(Parsed(c.saved).SaveDocument(), c.saved) << c.input;
  }
}

TEST(TreeDocument, AttributesOfALenientTag) {
  const TreeDocument document = Parsed("<b =\"1\" c d=e/ f='g' h=\">\"/>");
  std::string listed;
  for (const Attribute& attribute : document.RootElement()->Attributes()) {
    listed += attribute.name + "[" + attribute.raw_value + "]" + attribute.quote + " ";
  }
  EXPECT_EQ(listed, "c[]\" d[e/]\" f[g]' h[>]\" ");
}

// Every prefix of a document parses without fault, keeps the elements that began before the
// cut, and saves to bytes that save again unchanged: what was read, without end tags for the
// elements the cut left open.
TEST(TreeDocument, EveryTruncationParses) {
  const std::string declaration = "<?xml version=\"1.0\"?>";
  const std::string full =
      declaration +
      "<package a=\"1\"><metadata><dc:title>A &amp; B</dc:title>"
      "<!-- c --><![CDATA[d]]></metadata><manifest><item id=\"x\" href='y'/></manifest>"
      "</package>";
  const auto cut_after = [&](std::string_view text) {
    return full.substr(0, full.find(text) + text.size());
  };
  const std::pair<std::string, std::string> cases[] = {
      {cut_after("<package a=\"1\">"), "<package a=\"1\"/>"},
      {cut_after("A &am"), "<package a=\"1\"><metadata><dc:title>A &am"},
      {cut_after("</dc:tit"), "<package a=\"1\"><metadata><dc:title>A &amp; B</dc:tit"},
      {cut_after("</dc:title>"), "<package a=\"1\"><metadata><dc:title>A &amp; B</dc:title>"},
      {cut_after("<item id=\"x\" hr"),
       "<package a=\"1\"><metadata><dc:title>A &amp; B</dc:title><!-- c --><![CDATA[d]]>"
       "</metadata><manifest><item id=\"x\" hr"},
  };
  for (const auto& [prefix, saved] : cases) {
    EXPECT_EQ(Parsed(prefix).SaveDocument(), declaration + "\r\n" + saved) << prefix;
  }
  for (std::size_t length = 0; length <= full.size(); ++length) {
    const std::string prefix = full.substr(0, length);
    const TreeDocument document = Parsed(prefix);
    const std::string saved = document.SaveDocument();
    EXPECT_EQ(Parsed(saved).SaveDocument(), saved) << length;
    const bool package_started = prefix.find("<package a=\"1\">") != std::string::npos;
    EXPECT_EQ(document.RootElement() != nullptr, package_started) << length;
    if (prefix.find("<manifest>") != std::string::npos) {
      ASSERT_NE(ChildByName(*document.RootElement(), "manifest"), nullptr) << length;
    }
  }
}

TEST(TreeDocument, DeepNestingNeedsNoDeepStack) {
  constexpr int kDepth = 100'000;
  std::string text;
  for (int i = 0; i < kDepth; ++i) text += "<e a=\"v\">";
  text += "<target id=\"t\"/>";
  for (int i = 0; i < kDepth; ++i) text += "</e>";
  {
    TreeDocument document = Parsed(text);
    const Element* found = FindByAttribute(*document.RootElement(), "target", "id", "t", true);
    ASSERT_NE(found, nullptr);
    int depth = 0;
    for (const Element* e = found->Parent(); e != nullptr; e = e->Parent()) ++depth;
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(document.SaveDocument(), text);
  }  // destroyed here
  const std::string unclosed = text.substr(0, text.size() / 2);
  EXPECT_EQ(Parsed(unclosed).SaveDocument(), unclosed);
}

std::string Nested(int depth, std::string_view innermost) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<e a=\"v\">";
  text += innermost;
  for (int i = 0; i < depth; ++i) text += "</e>";
  return text;
}

// A reader that asks for a limit, as the project builder does for settings.xml.
TEST(TreeDocument, NestingUpToTheDepthAskedFor) {
  const std::string text = Nested(255, "<target id=\"t\"/>");
  TreeDocument document;
  document.Parse(text, 256);
  const Element* found = FindByAttribute(*document.RootElement(), "target", "id", "t", true);
  ASSERT_NE(found, nullptr);
  int depth = 0;
  for (const Element* e = found->Parent(); e != nullptr; e = e->Parent()) ++depth;
  EXPECT_EQ(depth, 255);
  EXPECT_EQ(document.SaveDocument(), text);
}

// Each "<e a="v">" takes 9 columns; the column is that of the first element too deep.
TEST(TreeDocument, NestingBeyondTheDepthAskedForFailsAndKeepsTheContent) {
  const std::string cases[] = {
      Nested(256, "<target/>"),
      Nested(257, ""),
      Nested(100'000, ""),
      Nested(100'000, "").substr(0, 900'000),  // never closed
      "<?xml version=\"1.0\"?>\n" + Nested(257, ""),
  };
  for (const std::string& text : cases) {
    TreeDocument document = Parsed("<kept/>");
    try {
      document.Parse(text, 256);
      ADD_FAILURE() << "no error for " << text.substr(0, 40);
    } catch (const TreeDocumentError& error) {
      const std::string line = text.starts_with("<?xml") ? "2" : "1";
      EXPECT_EQ(error.what(),
                "Elements nested deeper than 256 levels at line " + line + ", column 2305");
    }
    EXPECT_EQ(document.SaveDocument(), "<kept/>");
  }
}

TEST(TreeDocument, DocumentTypeEntitiesAreNeverExpanded) {
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n";
  text += " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n";
  for (int i = 2; i <= 9; ++i) {
    text += " <!ENTITY lol" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) text += "&lol" + std::to_string(i - 1) + ";";
    text += "\">\n";
  }
  text +=
      " <!-- ] > inside a comment --> <!ENTITY q \"]>\">\n]>\n<lolz a=\"&lol9;\">&lol9;</lolz>\n";
  const TreeDocument document = Parsed(text);
  ASSERT_NE(document.RootElement(), nullptr);
  EXPECT_EQ(document.RootElement()->Name(), "lolz");
  EXPECT_EQ(ElementText(*document.RootElement()), "&lol9;");
  EXPECT_EQ(AttributeValue(*document.RootElement(), "a"), "&lol9;");
  EXPECT_EQ(document.SaveDocument(), Crlf(text));
}

TEST(TreeDocument, ParseReplacesTheWholeContent) {
  TreeDocument document = Parsed("<?xml version=\"1.0\"?><first/>");
  document.Parse("<second/>");
  EXPECT_EQ(document.SaveDocument(), "<second/>");
  document.Parse("no element");
  EXPECT_EQ(document.RootElement(), nullptr);
  EXPECT_EQ(document.SaveDocument(), "no element");
}

}  // namespace
}  // namespace lintwick::xml
