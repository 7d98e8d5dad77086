// Field documents: reading, the exact layout they are saved in, lookups, and the faults that
// stop reading.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_folder.h"
#include "tests/xml/xmllint.h"
#include "xml/field_document.h"

namespace lintwick::xml {
namespace {

using namespace std::string_literals;

// Saving as UTF-8 puts this byte-order mark first, so nearly every expected output below starts
// with it. Documents saved in an 8-bit code page carry no mark, and UTF-16 ones start with FF FE.
const std::string kBom = "\xEF\xBB\xBF";
// What saving writes when the input has no declaration. The same values fill in whichever of the
// three parts a given declaration leaves out.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n";

// The layout of a project's fields.xml, which must survive a load and a save unchanged.
const std::string kFields =
    kBom + kDeclaration +
    "<Configuration>\r\n"
    "  <fwfmain>\r\n"
    "    <titre_Text>Old &amp; title</titre_Text>\r\n"
    "    <comp_Text/>\r\n"
    "    <pubguid_Text>{00000000-0000-0000-0000-000000000000}</pubguid_Text>\r\n"
    "    <list_Items count=\"2\">\r\n"
    "      <i>a</i>\r\n"
    "      <i>&#xE9;</i>\r\n"
    "    </list_Items>\r\n"
    "  </fwfmain>\r\n"
    "</Configuration>\r\n";

// Gives the low byte of each unit first and adds no byte-order mark, so a caller that wants one
// puts "\xFF\xFE" in front. U+4E2D becomes the bytes 2D 4E. A character beyond U+FFFF arrives as
// two units and gives four bytes.
std::string Utf16Le(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// "" when the bytes load, else the reading error.
std::string LoadOutcome(std::string_view bytes) {
  try {
    // The document is dropped at once, since only the outcome counts. An exception of another type
    // is not caught here and fails the calling test.
    LoadFieldDocument(bytes);
    return "";
  } catch (const FieldDocumentError& error) {
    return error.what();
  }
}

TEST(FieldDocument, TemplateLayoutSurvivesLoadAndSave) {
  const FieldDocument document = LoadFieldDocument(kFields);
  EXPECT_EQ(SaveFieldDocument(document), kFields);
  // section refers into the document, which therefore has to stay alive for as long as section is
  // used. at() throws on a missing item, so a wrong tree fails the test instead of reading out of
  // bounds.
  const FieldItem& section = *document.Root()->Items().at(0);
  EXPECT_EQ(section.Name(), "fwfmain");
  EXPECT_EQ(ItemText(section, "titre_Text", "?"), "Old & title");
  // The fallback is for a missing item only: an item that is present but empty gives "". Passing
  // "?" as the fallback keeps the two cases apart.
  EXPECT_EQ(ItemText(section, "comp_Text", "?"), "");
  EXPECT_EQ(ItemText(section, "missing_Text", "?"), "?");
  EXPECT_EQ(ItemByName(section, "list_Items")->Attributes().at(0).value, "2");
  // The reference in the input is held in memory as UTF-8 (C3 A9 for U+00E9) and turns back into
  // &#xE9; on saving. That is how the comparison with kFields above can hold.
  EXPECT_EQ(ItemByName(section, "list_Items")->Items().at(1)->Text(), "\xC3\xA9");
}

// Both spellings of the first name match "titre_Text", and the later item wins, hence "2". The
// bytes of a non-ASCII letter must match exactly: C3 89 and C3 A9 are the two cases of one letter,
// yet the lookup that swaps them finds nothing, while a change from t to T is ignored. Only direct
// children are searched, so deep_Text inside x is not found from the root.
TEST(FieldDocument, ItemByNameFoldsOnlyAsciiAndTakesTheLast) {
  const FieldDocument document = LoadFieldDocument(
      "<r><Titre_Text>1</Titre_Text><TITRE_TEXT>2</TITRE_TEXT><\xC3\x89t\xC3\xA9>3</"
      "\xC3\x89t\xC3\xA9>"
      "<x><deep_Text>4</deep_Text></x></r>");
  const FieldItem& root = *document.Root();
  EXPECT_EQ(ItemText(root, "titre_Text", ""), "2");
  EXPECT_EQ(ItemByName(root, "\xC3\xA9t\xC3\xA9"), nullptr);
  EXPECT_EQ(ItemText(root, "\xC3\x89T\xC3\xA9", "none"), "3");
  EXPECT_EQ(ItemByName(root, "deep_Text"), nullptr);
}

// Characters from U+0080 up are written as references to their UTF-16 units, so U+1F600 gives the
// pair D83D and DE00, which reading joins again. A unit up to FF takes two hex digits and a larger
// one four, as in &#xFF; and &#x0100;. Tab, carriage return, line feed and 7F are written as they
// are, in text and in attribute values alike, and reading must not normalise them or the round
// trip breaks.
TEST(FieldDocument, TextIsEscapedPerUtf16CodeUnit) {
  struct Case {
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"\xC3\xA9", "&#xE9;"},
      {"A & B", "A &amp; B"},
      {"<\"'>", "&lt;&quot;&apos;&gt;"},
      {"\xE4\xB8\xAD", "&#x4E2D;"},
      {"\xF0\x9F\x98\x80", "&#xD83D;&#xDE00;"},
      {"\x01\x1F", "&#x01;&#x1F;"},
      {"\t\r\n ~\x7F", "\t\r\n ~\x7F"},
      {"\xC2\x80\xC3\xBF\xC4\x80", "&#x80;&#xFF;&#x0100;"},
  };
  for (const Case& c : cases) {
    FieldDocument document = LoadFieldDocument("<r><v a=\"\"/></r>");
    FieldItem& item = *document.Root()->Items().at(0);
    item.SetText(c.text);
    // The attribute is already there with an empty value. Setting it replaces that value; a second
    // attribute of the same name would be refused on reloading.
    item.SetAttribute("a", c.text);
    const std::string saved = SaveFieldDocument(document);
    EXPECT_EQ(saved, kBom + kDeclaration + "<r>\r\n  <v a=\"" + c.written + "\">" + c.written +
                         "</v>\r\n</r>\r\n")
        << c.written;
    const FieldDocument reloaded = LoadFieldDocument(saved);
    EXPECT_EQ(reloaded.Root()->Items().at(0)->Text(), c.text) << c.written;
    EXPECT_EQ(reloaded.Root()->Items().at(0)->Attributes().at(0).value, c.text) << c.written;
  }
}

// Parts given in the input keep their value and spelling, such as "UTF-8" in capitals, but are
// written in the order version, encoding, standalone and in double quotes. A mark in the input is
// not doubled. Comments and processing instructions before the root are kept, each on its own
// line, while a comment after the root is lost.
TEST(FieldDocument, DeclarationIsCompletedAndOrdered) {
  struct Case {
    std::string input;
    std::string saved;  // everything up to the root element
  };
  const Case cases[] = {
      {"<r/>", kBom + kDeclaration},
      {"<?xml version=\"1.0\"?><r/>", kBom + kDeclaration},
      {"<?xml standalone='yes' encoding='UTF-8' version='1.1'?><r/>",
       kBom + "<?xml version=\"1.1\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"},
      {"<?xml version=\"1.0\" standalone=\"no\"?><r/>", kBom + kDeclaration},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?><r/>",
       kBom + kDeclaration},
      {"<?xml version=\"1.0\"?>\n<!-- kept -->\n<?pi kept?>\n<r/>\n<!-- dropped -->",
       kBom + kDeclaration + "<!-- kept -->\r\n<?pi kept?>\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveFieldDocument(LoadFieldDocument(c.input)), c.saved + "<r/>\r\n") << c.input;
  }
}

TEST(FieldDocument, Encodings) {
  // UTF-16 with its mark and no encoding named: saved as UTF-16 and named so.
  const std::string utf16 = "\xFF\xFE"s + Utf16Le(u"<r><v>\u00E9</v></r>");
  // U+00E9 is still written as a reference, although UTF-16 could hold it directly: text is
  // escaped the same way in every encoding tested here.
  EXPECT_EQ(SaveFieldDocument(LoadFieldDocument(utf16)),
            "\xFF\xFE"s + Utf16Le(u"<?xml version=\"1.0\" encoding=\"utf-16\" standalone=\"no\"?>"
                                  u"\r\n<r>\r\n  <v>&#xE9;</v>\r\n</r>\r\n"));
  // UTF-16 without a mark, recognised by its declaration.
  const FieldDocument unmarked =
      LoadFieldDocument(Utf16Le(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\u4E2D</r>"));
  EXPECT_EQ(unmarked.Root()->Text(), "\xE4\xB8\xAD");
  // A single-byte code page named by the declaration.
  const FieldDocument windows =
      LoadFieldDocument("<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\x80\xE9</r>");
  // Byte 80 is the euro sign in windows-1252, U+20AC or E2 82 AC in UTF-8. Read as ISO-8859-1 it
  // would be the control character U+0080.
  EXPECT_EQ(windows.Root()->Text(), "\xE2\x82\xAC\xC3\xA9");
  // The references carry the Unicode value, not the byte of the code page: 80 in the input comes
  // out as &#x20AC;.
  EXPECT_EQ(SaveFieldDocument(windows),
            "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"no\"?>\r\n"
            "<r>&#x20AC;&#xE9;</r>\r\n");
}

// The character of a byte in each 8-bit code page a declaration may name, as python3's codecs
// give it; a byte the code page leaves undefined stands for the character of its own value.
TEST(FieldDocument, EightBitCodePagesNamedByTheDeclaration) {
  struct Case {
    std::string name;
    char byte;
    std::string text;  // UTF-8
  };
  // The texts count on the compiler storing narrow literals as UTF-8. The rows from CP1250 to
  // latin1 use other spellings of pages already listed. The last two rows hold bytes that their
  // encoding leaves undefined: E9 in us-ascii gives U+00E9 and 81 in windows-1252 gives U+0081.
  const Case cases[] = {
      {"windows-1250", '\xB3', "\u0142"}, {"windows-1251", '\xC0', "\u0410"},
      {"windows-1252", '\x80', "\u20AC"}, {"windows-1253", '\xC1', "\u0391"},
      {"windows-1254", '\xF0', "\u011F"}, {"windows-1255", '\xE0', "\u05D0"},
      {"windows-1256", '\xC7', "\u0627"}, {"windows-1257", '\xE0', "\u0105"},
      {"windows-1258", '\xF5', "\u01A1"}, {"iso-8859-1", '\xE9', "\u00E9"},
      {"iso-8859-2", '\xB3', "\u0142"},   {"iso-8859-3", '\xA1', "\u0126"},
      {"iso-8859-4", '\xA1', "\u0104"},   {"iso-8859-5", '\xB0', "\u0410"},
      {"iso-8859-6", '\xC7', "\u0627"},   {"iso-8859-7", '\xC1', "\u0391"},
      {"iso-8859-8", '\xE0', "\u05D0"},   {"iso-8859-9", '\xF0', "\u011F"},
      {"iso-8859-13", '\xE0', "\u0105"},  {"iso-8859-15", '\xA4', "\u20AC"},
      {"CP1250", '\xB3', "\u0142"},       {"ISO8859-2", '\xB3', "\u0142"},
      {"iso_8859-2", '\xB3', "\u0142"},   {"latin1", '\xE9', "\u00E9"},
      {"us-ascii", '\xE9', "\u00E9"},     {"windows-1252", '\x81', "\u0081"},
  };
  for (const Case& c : cases) {
    const std::string bytes =
        "<?xml version=\"1.0\" encoding=\"" + c.name + "\"?><r>" + c.byte + "</r>";
    // The temporary document lives until the end of the whole statement, so the text reached
    // through Root() is still valid when it is compared.
    EXPECT_EQ(LoadFieldDocument(bytes).Root()->Text(), c.text) << c.name;
  }
  // Names that are not written as references are written in the code page.
  EXPECT_EQ(SaveFieldDocument(LoadFieldDocument(
                "<?xml version=\"1.0\" encoding=\"windows-1250\"?><\xB3 a=\"\xB3\"/>")),
            "<?xml version=\"1.0\" encoding=\"windows-1250\" standalone=\"no\"?>\r\n"
            "<\xB3 a=\"&#x0142;\"/>\r\n");
  // These names are near misses: numbers just outside the windows range, the numbers 12 and 16
  // that are not supported for iso-8859, prefixes without a number, and a valid name with a letter
  // after it. Matching a prefix alone would let some of them through. The message gives no line or
  // column.
  for (const char* unknown : {"windows-1249", "windows-1259", "iso-8859-12", "iso-8859-16", "cp",
                              "windows-1250x", "iso-8859-"}) {
    EXPECT_EQ(LoadOutcome("<?xml version=\"1.0\" encoding=\"" + std::string(unknown) + "\"?><r/>"),
              "Unsupported encoding \"" + std::string(unknown) + "\"");
  }
}

// What the bytes show, a byte-order mark or a declaration in 16-bit units, decides over the
// encoding the declaration names; saving follows the declaration, so the text reads back as it
// was.
TEST(FieldDocument, TheBytesDecideOverTheDeclaration) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string saved;
  };
  // The mark at the start of each saved text follows the declared name: EF BB BF for utf-8, FF FE
  // for utf-16, none for the 8-bit pages. In the first row the mark makes C3 A9 one character,
  // which is then saved as &#xE9; under the iso-8859-1 name.
  const Case cases[] = {
      {"UTF-8 mark, ISO-8859-1 named",
       kBom + "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><r>\xC3\xA9</r>",
       "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"no\"?>\r\n<r>&#xE9;</r>\r\n"},
      {"UTF-8 mark, UTF-16 named",
       kBom + "<?xml version=\"1.0\" encoding=\"utf-16\"?><r>\xC3\xA9</r>",
       "\xFF\xFE"s + Utf16Le(u"<?xml version=\"1.0\" encoding=\"utf-16\" standalone=\"no\"?>"
                             u"\r\n<r>&#xE9;</r>\r\n")},
      {"UTF-16 mark, UTF-8 named",
       "\xFF\xFE"s + Utf16Le(u"<?xml version=\"1.0\" encoding=\"utf-8\"?><r>\u00E9</r>"),
       kBom + "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n<r>&#xE9;</r>\r\n"},
      {"UTF-16 without a mark, windows-1252 named",
       Utf16Le(u"<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\u00E9</r>"),
       "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"no\"?>\r\n<r>&#xE9;</r>\r\n"},
  };
  for (const Case& c : cases) {
    const FieldDocument document = LoadFieldDocument(c.bytes);
    // Were the declaration to win in the first row, the two bytes would be read as two characters
    // and the text would be C3 83 C2 A9.
    EXPECT_EQ(document.Root()->Text(), "\xC3\xA9") << c.what;
    const std::string saved = SaveFieldDocument(document);
    EXPECT_EQ(saved, c.saved) << c.what;
    EXPECT_EQ(LoadFieldDocument(saved).Root()->Text(), "\xC3\xA9") << c.what;
  }
}

// Text made up of white space alone counts as layout and is dropped, even when it spans lines as
// in b. Once a text holds anything else, all its white space stays, as in a. A CR LF pair in the
// input is kept, not reduced to a line feed as XML parsers commonly do.
TEST(FieldDocument, WhiteSpaceBetweenElementsIsDropped) {
  const FieldDocument document = LoadFieldDocument(
      "<r>\n  <a>  kept  </a>\n  <b>\n  </b>\n  <c><![CDATA[ <raw> ]]></c>\n"
      "  <d>line\r\nbreak</d><e>x&#10;&#xD;y</e>\n</r>");
  const FieldItem& root = *document.Root();
  EXPECT_EQ(root.Text(), "");
  EXPECT_EQ(ItemText(root, "a", "?"), "  kept  ");
  EXPECT_EQ(ItemText(root, "b", "?"), "");
  EXPECT_EQ(ItemText(root, "c", "?"), " <raw> ");
  // A CDATA section does not protect its content from this rule: a single space in one is dropped
  // like any other blank text.
  EXPECT_EQ(ItemText(*LoadFieldDocument("<r><c><![CDATA[ ]]></c></r>").Root(), "c", "?"), "");
  EXPECT_EQ(ItemText(root, "d", "?"), "line\r\nbreak");
  EXPECT_EQ(ItemText(root, "e", "?"), "x\n\ry");
}

TEST(FieldDocument, BuiltItemsAreWrittenOnePerLine) {
  // The input has no line breaks or indentation, so the layout expected below comes from saving
  // alone: two spaces for each level.
  FieldDocument document = LoadFieldDocument("<Configuration><fwfmain/></Configuration>");
  FieldItem& section = *document.Root()->Items().at(0);
  section.AddItem("titre_Text").SetText("Alice's Adventures");
  // No text is set, so the item is written as an empty-element tag, the same form that loading and
  // saving an empty item gives.
  section.AddItem("comp_Text");
  FieldItem& list = section.AddItem("list");
  list.SetAttribute("n", "1");
  list.AddItem("i").SetText("x");
  const std::string saved = SaveFieldDocument(document);
  EXPECT_EQ(saved, kBom + kDeclaration +
                       "<Configuration>\r\n  <fwfmain>\r\n"
                       "    <titre_Text>Alice&apos;s Adventures</titre_Text>\r\n"
                       "    <comp_Text/>\r\n"
                       "    <list n=\"1\">\r\n      <i>x</i>\r\n    </list>\r\n"
                       "  </fwfmain>\r\n</Configuration>\r\n");
  // xmllint is optional. Without it only this extra check is left out, and the byte comparison
  // above still counts.
  if (test::XmllintAvailable()) {
    EXPECT_TRUE(test::XmllintAccepts(saved));
  }
}

// An item with text and child items: its text on the line of its start tag, each child on a line
// of its own. Reading takes the line break and indentation before a child for layout, so the
// text reads back as it was, and saving again gives the same bytes.
TEST(FieldDocument, TextBesideChildItemsLeavesEachChildOnItsOwnLine) {
  struct Case {
    std::string input;
    std::string text;  // of the first item below the root
    std::string saved;
  };
  // Text on both sides of a child is joined, and saving puts it before the first child: "text" and
  // " more" become "text more". Only a literal line break with its indentation right before a
  // child is layout. A tab without a line break stays, and so does a break written as a reference.
  // In the fourth row the text "x\r\n" is saved with a further CR LF and four spaces, and reading
  // takes off just that last break. White space before the end tag of the parent is kept when text
  // precedes it, as after "tail".
  const Case cases[] = {
      {"<r><a>text<b>in</b> more<c/></a></r>", "text more",
       "<r>\r\n  <a>text more\r\n    <b>in</b>\r\n    <c/>\r\n  </a>\r\n</r>\r\n"},
      {"<r>\n  <a>text\n    <b/>\n  </a>\n</r>", "text",
       "<r>\r\n  <a>text\r\n    <b/>\r\n  </a>\r\n</r>\r\n"},
      {"<r><a>\ttext\t<b/></a></r>", "\ttext\t",
       "<r>\r\n  <a>\ttext\t\r\n    <b/>\r\n  </a>\r\n</r>\r\n"},
      {"<r><a>x&#13;&#10;<b/></a></r>", "x\r\n",
       "<r>\r\n  <a>x\r\n\r\n    <b/>\r\n  </a>\r\n</r>\r\n"},
      {"<r><a>x&#13;<b/></a></r>", "x\r", "<r>\r\n  <a>x\r\r\n    <b/>\r\n  </a>\r\n</r>\r\n"},
      {"<r><a>x&#10;  <b/></a></r>", "x\n  ",
       "<r>\r\n  <a>x\n  \r\n    <b/>\r\n  </a>\r\n</r>\r\n"},
      {"<r><a><b/>tail\n  </a></r>", "tail\n  ",
       "<r>\r\n  <a>tail\n  \r\n    <b/>\r\n  </a>\r\n</r>\r\n"},
  };
  for (const Case& c : cases) {
    const FieldDocument document = LoadFieldDocument(c.input);
    EXPECT_EQ(document.Root()->Items().at(0)->Text(), c.text) << c.input;
    const std::string saved = SaveFieldDocument(document);
    EXPECT_EQ(saved, kBom + kDeclaration + c.saved) << c.input;
    const FieldDocument reloaded = LoadFieldDocument(saved);
    EXPECT_EQ(reloaded.Root()->Items().at(0)->Text(), c.text) << c.input;
    // Stripping too much or too little of the layout would make the text shrink or grow with each
    // load and save.
    EXPECT_EQ(SaveFieldDocument(reloaded), saved) << c.input;
  }
  // The same layout holds for the root, where the child is indented by two spaces and the end tag
  // by none.
  const FieldDocument root_text = LoadFieldDocument("<r>t<a/></r>");
  EXPECT_EQ(SaveFieldDocument(root_text), kBom + kDeclaration + "<r>t\r\n  <a/>\r\n</r>\r\n");
}

TEST(FieldDocument, Utf16OutputIsWellFormed) {
  // The skip leaves the test body at once. Here the external parser is the whole check, so nothing
  // remains to be tested without it.
  if (!test::XmllintAvailable()) GTEST_SKIP() << "xmllint is not installed";
  FieldDocument document = LoadFieldDocument(
      "\xFF\xFE"s +
      Utf16Le(u"<?xml version=\"1.0\" encoding=\"utf-16\"?><r a=\"&quot;\">\u4E2D</r>"));
  EXPECT_TRUE(test::XmllintAccepts(SaveFieldDocument(document)));
}

TEST(FieldDocument, FaultsSayWhatAndWhere) {
  struct Case {
    std::string input;
    std::string message;
  };
  // Lines and columns count from 1, and columns count characters, not bytes: in the last row the
  // two accented letters fill columns 4 and 5, so the missing name is at 7, where bytes would give
  // 9. A fault at the end of the input points just past it, as in column 11 after a comment of ten
  // characters. Naming utf-16 is a fault here because the bytes are 8-bit and have no mark; after
  // a UTF-8 mark the same name is accepted.
  const Case cases[] = {
      {"", "No root element at line 1, column 1"},
      {"<!-- c -->", "No root element at line 1, column 11"},
      {"<r>", "Unexpected end of document at line 1, column 4"},
      {"<r>\n  <a></b>\n</r>", "End tag \"b\" does not match start tag \"a\" at line 2, column 6"},
      {"<r>&nbsp;</r>", "Unknown reference \"&nbsp;\" at line 1, column 4"},
      {"<r>A & B</r>", "Unknown reference \"&\" at line 1, column 6"},
      {"<r>&#x110000;</r>", "Unknown reference \"&#x110000;\" at line 1, column 4"},
      {"<r a=\"1\" a=\"2\"/>", "Attribute \"a\" appears twice at line 1, column 10"},
      {"<r a=1/>", "\"\"\" expected at line 1, column 6"},
      {"<r a=\"<\"/>", "\"<\" in an attribute value at line 1, column 7"},
      {"<r/><s/>", "Content outside the root element at line 1, column 5"},
      {"text<r/>", "Content outside the root element at line 1, column 1"},
      {"<r/>text", "Content outside the root element at line 1, column 5"},
      {"<r><!x></r>", "Unexpected markup at line 1, column 4"},
      {"<r b/>", "\"=\" expected at line 1, column 5"},
      {"<1/>", "Name expected at line 1, column 2"},
      {"<?xml version=\"1.0\" encoding=\"shift_jis\"?><r/>", "Unsupported encoding \"shift_jis\""},
      {"<?xml version=\"1.0\" encoding=\"utf-16\"?><r/>",
       "Encoding \"utf-16\" does not match the bytes of the document"},
      {"<?xml version=\"1.0\" bogus=\"x\"?><r/>", "Malformed XML declaration at line 1, column 21"},
      {"<r>\xC3\xA9\xC3\xA9<</r>", "Name expected at line 1, column 7"},
  };
  for (const Case& c : cases) {
    try {
      LoadFieldDocument(c.input);
      // Without this a document that loads by mistake would pass unnoticed. The loop goes on, so
      // one run reports every wrong row.
      ADD_FAILURE() << "no fault for " << c.input;
    } catch (const FieldDocumentError& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.input;
    }
  }
}

// kFields ends in CR LF, which the document does not need. Any shorter prefix cuts into the root's
// end tag or something before it and must throw, including the empty one and those that end inside
// the mark or the declaration. The prefix that lacks just the two last bytes is complete and
// loads.
TEST(FieldDocument, EveryTruncationFailsCleanly) {
  for (std::size_t length = 0; length < kFields.size() - 2; ++length) {
    EXPECT_THROW(LoadFieldDocument(kFields.substr(0, length)), FieldDocumentError) << length;
  }
  EXPECT_NO_THROW(LoadFieldDocument(kFields.substr(0, kFields.size() - 2)));
}

// Entity a stands for 10 characters, and each of b to j for ten copies of the one before, so
// expanding j would give 10 to the power of 10 characters. The document type is read past: its
// entities do no harm while unused, and a reference to one is a fault like any unknown reference.
TEST(FieldDocument, DocumentTypeEntitiesAreNeverExpanded) {
  std::string doctype = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
  for (char c = 'b'; c <= 'j'; ++c) {
    doctype += "<!ENTITY "s + c + " \"";
    // c - 1 has type int, so the cast is needed to append a letter. The s suffix makes the literal
    // a std::string, without which + would move a pointer.
    for (int k = 0; k < 10; ++k) doctype += "&"s + static_cast<char>(c - 1) + ";";
    doctype += "\">";
  }
  doctype += "]>";
  EXPECT_EQ(LoadFieldDocument(doctype + "<r>x</r>").Root()->Text(), "x");
  EXPECT_THROW(LoadFieldDocument(doctype + "<r>&j;</r>"), FieldDocumentError);
}

// The innermost text sits inside the last start tag, so an element passed there is one level
// deeper than depth: Nested(256, "<e/>") reaches level 257.
std::string Nested(int depth, std::string_view innermost = "") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<e>";
  text += innermost;
  for (int i = 0; i < depth; ++i) text += "</e>";
  return text;
}

std::string Repeated(std::string_view text, std::size_t count) {
  std::string repeated;
  for (std::size_t i = 0; i < count; ++i) repeated += text;
  return repeated;
}

// Each "<e>" takes 3 columns, each "<a/>" 4; the column is that of the first element too many.
TEST(FieldDocument, LimitsOfNestingElementsAndSize) {
  constexpr std::size_t kMiB = 1024 * 1024;
  struct Case {
    const char* what;
    std::string bytes;
    std::string outcome;
  };
  // The root counts as an element, so 65535 children reach the limit. With one more, the column is
  // 3 + 65535 * 4 + 1 = 262144; for nesting it is 256 * 3 + 1 = 769. The tags <r></r> take 7
  // bytes, so kMiB - 7 characters make exactly 1 MiB. The input of 100,000 levels is about 700,000
  // bytes, which keeps it under the size limit and lets the nesting limit answer.
  const Case cases[] = {
      {"256 levels", Nested(256), ""},
      {"257 levels", Nested(257), "Elements nested deeper than 256 levels at line 1, column 769"},
      {"an empty element on level 257", Nested(256, "<e/>"),
       "Elements nested deeper than 256 levels at line 1, column 769"},
      {"100,000 levels", Nested(100'000),
       "Elements nested deeper than 256 levels at line 1, column 769"},
      {"65536 elements", "<r>" + Repeated("<a/>", 65535) + "</r>", ""},
      {"65537 elements", "<r>" + Repeated("<a/>", 65536) + "</r>",
       "More than 65536 elements at line 1, column 262144"},
      {"1 MiB", "<r>" + std::string(kMiB - 7, 'x') + "</r>", ""},
      {"1 MiB and a byte", "<r>" + std::string(kMiB - 6, 'x') + "</r>",
       "The document is larger than 1 MiB, more than a field document may be"},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadOutcome(c.bytes), c.outcome) << c.what;
}

// Indentation grows with depth: the deepest document saves as it was read again.
TEST(FieldDocument, TheDeepestDocumentSavesStably) {
  const std::string saved = SaveFieldDocument(LoadFieldDocument(Nested(256)));
  // The root is not indented, so the element on level 256 has 255 steps of two spaces. The
  // indentation adds about 130 KB in all, which leaves the saved text well below the 1 MiB limit
  // when it is loaded again.
  EXPECT_NE(saved.find("\r\n" + std::string(2 * 255, ' ') + "<e/>\r\n"), std::string::npos);
  EXPECT_EQ(SaveFieldDocument(LoadFieldDocument(saved)), saved);
}

TEST(FieldDocument, LoadsFromAFile) {
  test::TempFolder folder;
  const std::string path = folder.Path("wfprefer.xml");
  test::WriteFile(path, "<prefs><fenviro><mel_Text>me@example.org</mel_Text></fenviro></prefs>");
  const FieldDocument document = LoadFieldDocumentFile(path);
  // A lookup covers direct children only, so the section has to be fetched before the item in it.
  EXPECT_EQ(ItemText(*ItemByName(*document.Root(), "fenviro"), "mel_Text", ""), "me@example.org");
  try {
    // A file that cannot be read raises the same exception type as a malformed document, with the
    // path in place of a line and column.
    LoadFieldDocumentFile(folder.Path("missing.xml"));
    ADD_FAILURE() << "no fault for a missing file";
  } catch (const FieldDocumentError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot read file \"" + folder.Path("missing.xml") + "\"");
  }
  test::WriteFile(folder.Path("empty.xml"), "");
  EXPECT_THROW(LoadFieldDocumentFile(folder.Path("empty.xml")), FieldDocumentError);
  // The tags bring this to 7 bytes over the limit. The content is all spaces, which reading would
  // drop as layout, but the limit applies to the size of the file.
  test::WriteFile(folder.Path("large.xml"), "<r>" + std::string(1024 * 1024, ' ') + "</r>");
  try {
    LoadFieldDocumentFile(folder.Path("large.xml"));
    ADD_FAILURE() << "no fault for a file beyond the limit";
  } catch (const FieldDocumentError& error) {
    // Both sides are C strings, and EXPECT_EQ would compare their addresses instead of their
    // characters.
    EXPECT_STREQ(error.what(),
                 "The document is larger than 1 MiB, more than a field document may be");
  }
}

// Root() can be null only for a document that was not loaded, since loading one without a root
// element throws. Code that takes either kind has to check.
TEST(FieldDocument, EmptyDocumentHasNoRoot) {
  const FieldDocument document;
  EXPECT_EQ(document.Root(), nullptr);
}

}  // namespace
}  // namespace lintwick::xml
