// The source files of the built-in template: the entries listed for packing, and the structure
// that the project builder relies on in settings.xml, fields.xml, toc.xml and files.xml.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/temp_folder.h"
#include "tests/xml/xmllint.h"
#include "xml/field_document.h"
#include "xml/tree_document.h"

namespace lintwick::project {
namespace {

namespace fs = std::filesystem;

// The tests read the template from the source tree, through a path fixed when they are compiled.
const fs::path kTemplate = fs::path(LINTWICK_SOURCE_DIR) / "resources" / "template";
// The byte order mark in UTF-8.
const std::string kBom = "\xEF\xBB\xBF";
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
// Accepts upper-case hexadecimal digits only and requires the braces. It is used with regex_match,
// so text before or after the GUID fails too.
const std::regex kGuid("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");

// An archive entry name ("syspages\search.htm") as a path below the template folder.
fs::path OnDisk(const std::string& entry) {
  std::string relative = entry;
  // On POSIX a backslash is an ordinary character of a file name, so without this step
  // "syspages\search.htm" would name one file in the template folder itself.
  std::replace(relative.begin(), relative.end(), '\\', '/');
  return kTemplate / relative;
}

// Gives the bytes of an entry, addressed by its archive name with backslashes.
std::string Entry(const std::string& name) {
  return test::ReadFile(platform::Utf8FromPath(OnDisk(name)));
}

// Keeps the order of the list. Lines are split at LF only, so a CR would stay at the end of a
// name, and a blank line would count as an entry with an empty name.
std::vector<std::string> Entries() {
  std::istringstream list(test::ReadFile(platform::Utf8FromPath(kTemplate / "entries.txt")));
  std::vector<std::string> names;
  for (std::string line; std::getline(list, line);) names.push_back(line);
  return names;
}

// The part before the first backslash: "syspages" for "syspages\search.htm", and an empty string
// for a top-level entry.
std::string Folder(const std::string& entry) {
  const std::size_t slash = entry.find('\\');
  return slash == std::string::npos ? "" : entry.substr(0, slash);
}

// Splits at CR LF only; a lone LF stays inside its line. The text has to end with a line break:
// "a\r\nb\r\n" gives two lines and leaves start at 6, the size of the text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  // Not a fatal assertion, because those can be used only in functions that return void.
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  return lines;
}

TEST(TemplateSources, ListsSixtyFourEntriesInArchiveOrder) {
  const std::vector<std::string> names = Entries();
  ASSERT_EQ(names.size(), 64u);
  // Top-level files, then syspages, then datamisc, each group in alphabetical order.
  const std::vector<std::string> groups = {"", "syspages", "datamisc"};
  // Only ever moves forward. A top-level name after a syspages one finds no matching group further
  // on, so group runs to 3 and the assertion below fails.
  std::size_t group = 0;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    // Names that differ only in letter case count as the same entry.
    EXPECT_TRUE(seen.insert(platform::LowerCase(name)).second) << "listed twice: " << name;
    while (group < groups.size() && Folder(name) != groups[group]) ++group;
    ASSERT_LT(group, groups.size()) << "out of order: " << name;
    // Neighbours are compared only within one folder, because the order starts afresh with each
    // group.
    if (i > 0 && Folder(names[i - 1]) == Folder(name)) {
      EXPECT_LT(platform::LowerCase(names[i - 1]), platform::LowerCase(name));
    }
    EXPECT_TRUE(fs::is_regular_file(OnDisk(name))) << "missing: " << name;
  }
}

TEST(TemplateSources, EveryFileOfTheFolderIsListed) {
  // Files that lie in the template folder but are not packed.
  const std::set<std::string> tools = {"entries.txt", "make_pictures.py", ".gitattributes"};
  // These paths and those of the directory walk both start from kTemplate, so they can be compared
  // without being normalised.
  std::set<fs::path> listed;
  for (const std::string& name : Entries()) listed.insert(OnDisk(name));
  for (const auto& file : fs::recursive_directory_iterator(kTemplate)) {
    if (!file.is_regular_file() || tools.contains(platform::Utf8FromPath(file.path().filename())) ||
        file.path().parent_path().filename() == "__pycache__") {
      continue;
    }
    EXPECT_TRUE(listed.contains(file.path())) << "not listed: " << file.path();
  }
}

TEST(TemplateSources, SettingsHoldMainSettingsOnOneLine) {
  const std::string bytes = Entry("settings.xml");
  // Fatal, because the body is cut off by the length of the declaration. The CR LF that ends the
  // declaration is the only line break allowed in the file.
  ASSERT_TRUE(bytes.starts_with(kDeclaration));
  const std::string body = bytes.substr(kDeclaration.size());
  EXPECT_EQ(body.find_first_of("\r\n\t"), std::string::npos) << "line break or tab in the body";
  EXPECT_EQ(body.find("> <"), std::string::npos);
  EXPECT_TRUE(body.ends_with("</weftpress>"));

  xml::TreeDocument document;
  document.LoadDocument(bytes);
  // Loading and saving must give back the same bytes, so the file is already in the layout that
  // the tree document writes.
  EXPECT_EQ(document.SaveDocument(), bytes);
  const xml::Element* root = document.RootElement();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), "weftpress");
  ASSERT_EQ(xml::ChildElements(*root).size(), 1u);
  const xml::Element* main_settings = xml::ChildByName(*root, "mainsettings");
  ASSERT_NE(main_settings, nullptr);

  // The order counts: the entries are compared with the child elements by position.
  const struct {
    const char* name;
    const char* text;  // nullptr: a sample path or GUID, checked apart
  } children[] = {
      {"WFLanguage", "English"},    {"Version", "45010"},
      {"TypeProject", "2"},         {"Homepage", nullptr},
      {"SourceFolder", nullptr},    {"DateTime", "18/10/2012 14:20:37"},
      {"LiveFolder", "false"},      {"SkinName", "Charm.skn"},
      {"AppRGUID", nullptr},        {"ProjectPath", nullptr},
      {"ProjectFullPath", nullptr}, {"RelativeHomepage", "index.htm"},
      {"RelativeProject", nullptr}, {"UniqIDMethod", "3"},
  };
  const std::vector<xml::Element*> elements = xml::ChildElements(*main_settings);
  // Fatal, since the loop uses one index for both lists and would run past the end of the shorter
  // table.
  ASSERT_EQ(elements.size(), std::size(children));
  for (std::size_t i = 0; i < elements.size(); ++i) {
    EXPECT_EQ(elements[i]->Name(), children[i].name);
    const std::string text = xml::ElementText(*elements[i]);
    if (children[i].text != nullptr) {
      EXPECT_EQ(text, children[i].text) << children[i].name;
    } else {
      EXPECT_FALSE(text.empty()) << children[i].name;
    }
  }
  EXPECT_TRUE(std::regex_match(xml::ChildText(*main_settings, "AppRGUID", ""), kGuid));
}

TEST(TemplateSources, FieldsHoldTheItemsTheBuilderSets) {
  const std::string bytes = Entry("fields.xml");
  // Unlike settings.xml, this file starts with a byte order mark and declares standalone="no".
  ASSERT_TRUE(
      bytes.starts_with(kBom + "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n"));
  const xml::FieldDocument document = xml::LoadFieldDocument(bytes);
  // Already in the layout that saving gives, so a project changes only the values it sets.
  EXPECT_EQ(xml::SaveFieldDocument(document), bytes);
  const xml::FieldItem* root = document.Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), "Configuration");
  ASSERT_EQ(root->Items().size(), 1u);
  // A reference into the document, which therefore has to outlive it.
  const xml::FieldItem& section = *root->Items().front();
  EXPECT_EQ(section.Name(), "fwfmain");

  const struct {
    const char* name;
    const char* text;
  } set_by_builder[] = {
      {"titre_Text", "Sample"}, {"tfichdesc_Text", ""}, {"comp_Text", ""},
      {"mel_Text", ""},         {"homeurl_Text", ""},   {"wintitle_Text", "Sample - %DOCTITLE%"},
  };
  for (const auto& item : set_by_builder) {
    // Checked apart from the text, because several of these items are expected to be empty and an
    // absent item should not pass for an empty one.
    ASSERT_NE(xml::ItemByName(section, item.name), nullptr) << item.name;
    EXPECT_EQ(xml::ItemText(section, item.name, "?"), item.text) << item.name;
  }
  EXPECT_TRUE(xml::ItemText(section, "fich_Text", "").ends_with(".exe"));
  EXPECT_TRUE(std::regex_match(xml::ItemText(section, "pubguid_Text", ""), kGuid));
}

// The ending of an item's name decides what its text may be: _Checked, _ItemIndex, _Value, _Items
// or _Text. A name with any other ending fails in the last branch.
TEST(TemplateSources, FieldItemsAreOfTheFiveKinds) {
  const xml::FieldDocument document = xml::LoadFieldDocument(Entry("fields.xml"));
  const xml::FieldItem& section = *document.Root()->Items().front();
  EXPECT_GE(section.Items().size(), 90u);
  const std::regex number("-?[0-9]+");
  std::set<std::string> names;
  for (const xml::FieldItem* item : section.Items()) {
    const std::string& name = item->Name();
    const std::string& text = item->Text();
    EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
    if (name.ends_with("_Checked")) {
      EXPECT_TRUE(text == "TRUE" || text == "FALSE") << name;
    } else if (name.ends_with("_ItemIndex")) {
      // The pattern is tested first, so std::stoi, which throws on text that is no number, runs
      // only on digits with an optional minus sign.
      EXPECT_TRUE(std::regex_match(text, number) && std::stoi(text) >= -1) << name;
    } else if (name.ends_with("_Value")) {
      EXPECT_TRUE(std::regex_match(text, number) || text == "true" || text == "false") << name;
    } else if (name.ends_with("_Items")) {
      const auto& entries = item->Items();
      ASSERT_FALSE(entries.empty()) << name;
      // Every child but the last is numbered from Item0 without gaps, and the last is Count. A
      // list of three strings thus has four children, Item0 to Item2 and a Count of "3".
      for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->Name(), "Item" + std::to_string(i)) << name;
      }
      EXPECT_EQ(entries.back()->Name(), "Count") << name;
      EXPECT_EQ(entries.back()->Text(), std::to_string(entries.size() - 1)) << name;
    } else {
      EXPECT_TRUE(name.ends_with("_Text")) << name;
    }
    // Only list items may have children of their own.
    if (!name.ends_with("_Items")) {
      EXPECT_TRUE(item->Items().empty()) << name;
    }
  }
  const xml::FieldItem* extensions = xml::ItemByName(section, "lspecialext_Items");
  ASSERT_NE(extensions, nullptr);
  // Together with the check of Count in the loop above, this means 21 children: 20 strings and the
  // Count itself.
  EXPECT_EQ(xml::ItemText(*extensions, "Count", ""), "20");
}

TEST(TemplateSources, FixedBytes) {
  EXPECT_EQ(Entry("toc.xml"), kDeclaration + "<wftoc/>");
  // The declaration with its CR LF takes 40 bytes and "<wftoc/>" takes 8. No line break follows
  // the root element.
  EXPECT_EQ(Entry("toc.xml").size(), 48u);
  EXPECT_EQ(Entry("files.xml"),
            kDeclaration + "<wffiles><root><file path=\"index.htm\"/></root></wffiles>");
  // The same 40 bytes of declaration and 56 of body.
  EXPECT_EQ(Entry("files.xml").size(), 96u);
  // Nothing but the byte order mark, whereas the two entries below have no bytes at all.
  EXPECT_EQ(Entry("mapids.txt"), kBom);
  EXPECT_EQ(Entry("readme.rtf"), "");
  EXPECT_EQ(Entry("datamisc\\LogoBitmap"), "");
}

TEST(TemplateSources, ObjectPropertyTexts) {
  std::vector<std::string> names = {
      "toolbar.txt", "btnbar.txt",   "menubar.txt",   "statbar.txt",   "tocbar.txt",
      "ctxmenu.txt", "htmlview.txt", "hvprinter.txt", "iebrowser.txt", "ieprinter.txt"};
  for (int i = 0; i < 8; ++i) names.push_back("datamisc\\Button" + std::to_string(i));
  // Two spaces, "P.", a name of letters and dots, " = " and a value that is not empty.
  const std::regex property("  P\\.[A-Za-z][A-Za-z.]* = .+");
  for (const std::string& name : names) {
    const std::vector<std::string> lines = Lines(Entry(name));
    // The least that makes sense is the opening line, one property and "end". The check is fatal
    // because front and back need a line to refer to.
    ASSERT_GE(lines.size(), 3u) << name;
    EXPECT_EQ(lines.front(), "object TPersHolder") << name;
    EXPECT_EQ(lines.back(), "end") << name;
    // Stops before the last line, which is "end" and no property.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
      EXPECT_TRUE(std::regex_match(lines[i], property)) << name << ": " << lines[i];
    }
  }
  for (int i = 0; i < 8; ++i) {
    const std::string button = Entry("datamisc\\Button" + std::to_string(i));
    // Each button names the picture of its own number, so Button3 must hold 'ButtonImg3'.
    // Searching with the indent and the CR LF makes sure that the whole line matches.
    EXPECT_NE(button.find("  P.ImageName = 'ButtonImg" + std::to_string(i) + "'\r\n"),
              std::string::npos);
    // The caption must be a placeholder for an interface string, not fixed text.
    EXPECT_TRUE(std::regex_search(button, std::regex("  P\\.Caption = '%S[A-Za-z]+%'\r\n")));
  }
}

// Reads four bytes with the highest first, as PNG stores its numbers: 00 00 00 18 gives 24. The
// caller makes sure that at + 4 does not pass the end. The cast keeps a byte of 0x80 or more from
// being widened as a negative number where char is signed.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Reads four bytes with the lowest first, as BMP stores its numbers, by starting at the last one:
// A0 02 00 00 gives 672. The result is signed because a BMP height may be negative.
std::int32_t LittleEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i > 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i - 1]);
  return static_cast<std::int32_t>(value);
}

TEST(TemplateSources, Pictures) {
  // Runs to 8 inclusive, so there is one picture more than the eight buttons numbered 0 to 7.
  for (int i = 0; i <= 8; ++i) {
    const std::string png = Entry("datamisc\\ButtonImg" + std::to_string(i));
    // The signature takes 8 bytes and the IHDR chunk 25, which covers all the offsets read below.
    // Width and height are at 16 and 20.
    ASSERT_GE(png.size(), 33u);
    EXPECT_TRUE(png.starts_with("\x89PNG\r\n\x1A\n")) << i;
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian32(png, 16), 24u);
    EXPECT_EQ(BigEndian32(png, 20), 24u);
  }
  const struct {
    const char* name;
    int width;
    int height;
  } bitmaps[] = {{"complogo.bmp", 40, 40}, {"tocimg.bmp", 672, 16}};
  for (const auto& bitmap : bitmaps) {
    const std::string bmp = Entry(bitmap.name);
    // 14 bytes of file header and 40 of information header come before the pixels.
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(LittleEndian32(bmp, 2), static_cast<std::int32_t>(bmp.size()));
    EXPECT_EQ(LittleEndian32(bmp, 18), bitmap.width);
    // A positive height also means that the rows are stored from the bottom up.
    EXPECT_EQ(LittleEndian32(bmp, 22), bitmap.height);
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24) << "bits per pixel";
    // BMP rows are padded to a multiple of 4 bytes. Both widths need no padding, as 40 * 3 = 120
    // and 672 * 3 = 2016, so complogo.bmp must be 54 + 4800 = 4854 bytes. A picture of another
    // width could need a formula with padding.
    EXPECT_EQ(bmp.size(), 54u + 3u * bitmap.width * bitmap.height);
  }
}

TEST(TemplateSources, LanguageIsEnglish) {
  xml::TreeDocument document;
  document.LoadDocument(Entry("language.xml"));
  ASSERT_NE(document.RootElement(), nullptr);
  EXPECT_EQ(xml::AttributeValue(*document.RootElement(), "name"), "English");
  EXPECT_EQ(xml::AttributeValue(*document.RootElement(), "locale"), "1033");
}

// Texts name the interface strings of language.xml as "%S" + name + "%".
TEST(TemplateSources, InterfaceStringsNamedByTheEntriesExist) {
  xml::TreeDocument language;
  language.LoadDocument(Entry("language.xml"));
  ASSERT_NE(language.RootElement(), nullptr);
  std::set<std::string> strings;
  for (const xml::Element* string : xml::ChildElements(*language.RootElement())) {
    // The ids are kept without the "%S" and "%" around them, which is also what the first group of
    // the pattern below captures.
    strings.insert(xml::AttributeValue(*string, "id"));
  }
  const std::regex placeholder("%S([A-Za-z]+)%");
  for (const std::string& name : Entries()) {
    // Picture bytes are no text and might match the pattern by chance.
    if (name.ends_with(".bmp") || name.find("ButtonImg") != std::string::npos) continue;
    // Held in a variable because the match iterator refers to these characters for as long as the
    // loop runs.
    const std::string text = Entry(name);
    for (std::sregex_iterator match(text.begin(), text.end(), placeholder), end; match != end;
         ++match) {
      EXPECT_TRUE(strings.contains((*match)[1].str())) << name << ": " << (*match)[0].str();
    }
  }
}

TEST(TemplateSources, SystemPagesComeInBothVariants) {
  xml::TreeDocument document;
  document.LoadDocument(Entry("syspages.xml"));
  ASSERT_NE(document.RootElement(), nullptr);
  std::set<std::string> named;
  for (const xml::Element* page : xml::ChildElements(*document.RootElement())) {
    const std::string viewer = xml::AttributeValue(*page, "viewer");
    const std::string browser = xml::AttributeValue(*page, "browser");
    // For an ordinary page the browser variant is the viewer name with "ie" in front, so
    // "search.htm" goes with "iesearch.htm". The "missing" element is free of this rule, but both
    // of its names are still collected.
    if (page->Name() != "missing") {
      EXPECT_EQ(browser, "ie" + viewer);
    }
    named.insert("syspages\\" + viewer);
    named.insert("syspages\\" + browser);
  }
  std::set<std::string> listed;
  for (const std::string& name : Entries()) {
    if (Folder(name) == "syspages") listed.insert(name);
  }
  // Equality works both ways: a page named in syspages.xml must be packed, and a packed page must
  // be named there.
  EXPECT_EQ(named, listed);
  // The comparison above would also hold if a page vanished from both sides, so these are asked
  // for by name.
  for (const char* page : {"dlgabout.htm", "search.htm", "ressearch.htm", "favorites.htm",
                           "dlgaddfavorite.htm", "errormsg.htm", "MISSINGHV", "MISSINGR"}) {
    EXPECT_TRUE(listed.contains(std::string("syspages\\") + page)) << page;
  }
}

TEST(TemplateSources, XmlEntriesAreWellFormed) {
  // The check needs an outside program, so the test is skipped, not failed, on a machine without
  // it.
  if (!test::XmllintAvailable()) GTEST_SKIP() << "xmllint is not installed";
  for (const std::string& name : Entries()) {
    if (name.ends_with(".xml")) {
      EXPECT_TRUE(test::XmllintAccepts(Entry(name))) << name;
    }
  }
}

}  // namespace
}  // namespace lintwick::project
