// The report of what a conversion passes over or changes, worked out from the opened book.
#include "epub/conversion_report.h"

#include <gtest/gtest.h>

#include "epub/open_epub.h"
#include "tests/support/epub_builder.h"
#include "tests/support/temp_folder.h"

namespace lintwick::epub {
namespace {

namespace zip = test::zip;

// The enc prefix is bound by the root element that Report puts around the list. The URI counts
// from the archive's root, unlike a manifest href, so it starts with OEBPS/.
std::string Encrypted(const std::string& algorithm, const std::string& uri) {
  return "<enc:EncryptedData><enc:EncryptionMethod Algorithm=\"" + algorithm +
         "\"/><enc:CipherData><enc:CipherReference URI=\"" + uri +
         "\"/></enc:CipherData></enc:EncryptedData>";
}

// A book with one item of each kind the report speaks of, and two it must not mention.
class ConversionReportTest : public ::testing::Test {
 protected:
  // Writes a book with a fixed set of entries, opens it into book_ and returns its report. A test
  // varies only the manifest, the identifier and the encryption list, which are spliced in as raw
  // XML, so the caller must pass well-formed text.
  ConversionReport Report(const std::string& items, const std::string& identifier,
                          const std::string& encrypted = "") {
    test::EpubBuilder builder(
        "OEBPS/content.opf",
        "<package xmlns=\"http://www.idpf.org/2007/opf\" unique-identifier=\"u\"><metadata "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:identifier id=\"u\">" +
            identifier + "</dc:identifier></metadata><manifest>" + items +
            "</manifest><spine/></package>");
    // The package document lies in OEBPS, so a manifest href of Text/plain.xhtml means this entry.
    builder.Add("OEBPS/Text/plain.xhtml", "p");
    // The entry's name holds a real space; the href Text/ch%201.xhtml reaches it only once
    // decoded.
    builder.Add("OEBPS/Text/ch 1.xhtml", "c");
    builder.Add("OEBPS/Fonts/a.ttf", std::string(2000, 'f'));
    builder.Add("OEBPS/Fonts/b.otf", std::string(2000, 'g'));
    // Outside the package document's folder, so that an href needs ../ to reach it.
    builder.Add("Images/cover.jpg", "j");
    builder.Add("OEBPS/Styles/style.css", "s");
    // Without a list the archive has no encryption.xml at all, rather than one with an empty root.
    if (!encrypted.empty()) {
      builder.Add("META-INF/encryption.xml",
                  "<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
                  "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\">" +
                      encrypted + "</encryption>",
                  zip::kDeflated);
    }
    test::WriteFile(folder_.Path("book.epub"), builder.Bytes());
    OpenEpub(book_, folder_.Path("book.epub"));
    return ReportOf(book_);
  }

  // Declared before book_ and so destroyed after it: the folder outlives the book that was opened
  // from it.
  test::TempFolder folder_;
  Book book_;
};

TEST_F(ConversionReportTest, APlainBookHasNothingToReport) {
  const ConversionReport report =
      Report(test::Item("p", "Text/plain.xhtml") + "<guide/>", "isbn:1");
  EXPECT_TRUE(report.Empty());
}

// Of the four items only p has an entry and stays out of the list. Names are matched by case, so
// text/PLAIN.xhtml does not find Text/plain.xhtml and counts as absent, not as mended.
TEST_F(ConversionReportTest, ItemsPassedOverAreAbsentOrRemote) {
  const ConversionReport report = Report(
      test::Item("gone", "Text/gone.xhtml") + test::Item("p", "Text/plain.xhtml") +
          test::Item("web", "https://example.com/a.css") + test::Item("case", "text/PLAIN.xhtml"),
      "isbn:1");
  // Fatal on a mismatch, since the loop below indexes the list by the expected rows. The rows are
  // in manifest order.
  ASSERT_EQ(report.passed_over.size(), 3u);
  const struct {
    const char* id;
    const char* href;
    PassedOverItem::Why why;
  } expected[] = {{"gone", "Text/gone.xhtml", PassedOverItem::Why::kAbsent},
                  {"web", "https://example.com/a.css", PassedOverItem::Why::kRemote},
                  {"case", "text/PLAIN.xhtml", PassedOverItem::Why::kAbsent}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(report.passed_over[i].id, expected[i].id);
    EXPECT_EQ(report.passed_over[i].href, expected[i].href);
    EXPECT_EQ(report.passed_over[i].why, expected[i].why) << expected[i].id;
  }
  EXPECT_TRUE(report.fonts.empty());
  EXPECT_TRUE(report.mended.empty());
}

// The IDPF key is a hash of the identifier's text, so isbn:1 serves as well as any other; the
// Adobe key is the bytes of a UUID, which isbn:1 does not have. Both fonts are reported, and the
// flag tells them apart.
TEST_F(ConversionReportTest, FontsObfuscatedWithAKeyAreDeobfuscatedAndWithoutOneKeptAsTheyAre) {
  // The identifier is no UUID, so the Adobe algorithm has no key.
  const ConversionReport report =
      Report(test::Item("a", "Fonts/a.ttf") + test::Item("b", "Fonts/b.otf") +
                 test::Item("p", "Text/plain.xhtml"),
             "isbn:1",
             Encrypted("http://www.idpf.org/2008/embedding", "OEBPS/Fonts/a.ttf") +
                 Encrypted("http://ns.adobe.com/pdf/enc#RC", "OEBPS/Fonts/b.otf"));
  ASSERT_EQ(report.fonts.size(), 2u);
  EXPECT_EQ(report.fonts[0].id, "a");
  EXPECT_EQ(report.fonts[0].algorithm, Protection::kIdpfObfuscation);
  EXPECT_TRUE(report.fonts[0].deobfuscated);
  // The href is reported as the manifest writes it, without the OEBPS/ of the encryption list's
  // URI.
  EXPECT_EQ(report.fonts[1].href, "Fonts/b.otf");
  EXPECT_EQ(report.fonts[1].algorithm, Protection::kAdobeObfuscation);
  EXPECT_FALSE(report.fonts[1].deobfuscated);
}

// Six items go in and five come out: p names its entry literally and needs no mending. Each of the
// others sets just one flag, so a flag raised for the wrong reason shows up.
TEST_F(ConversionReportTest, HrefsFoundOnlyAsUrlsAreMendedAndSaySo) {
  const ConversionReport report =
      Report(test::Item("pct", "Text/ch%201.xhtml") + test::Item("frag", "Text/plain.xhtml#top") +
                 test::Item("dots", "Text/../Text/./plain.xhtml") +
                 test::Item("up", "../Images/cover.jpg") + test::Item("p", "Text/plain.xhtml") +
                 test::Item("dot", "./Styles/style.css"),
             "isbn:1");
  // The entry is the full archive name after mending. For "dots", Text/../Text/./plain.xhtml folds
  // to Text/plain.xhtml and gets OEBPS/ in front; for "up", the ../ cancels OEBPS and leaves
  // Images/cover.jpg.
  const struct {
    const char* id;
    const char* entry;
    bool fragment, percent, dots;
  } expected[] = {{"pct", "OEBPS/Text/ch 1.xhtml", false, true, false},
                  {"frag", "OEBPS/Text/plain.xhtml", true, false, false},
                  {"dots", "OEBPS/Text/plain.xhtml", false, false, true},
                  {"up", "Images/cover.jpg", false, false, true},
                  {"dot", "OEBPS/Styles/style.css", false, false, true}};
  ASSERT_EQ(report.mended.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const MendedHref& mended = report.mended[i];
    EXPECT_EQ(mended.id, expected[i].id);
    EXPECT_EQ(mended.entry_name, expected[i].entry) << expected[i].id;
    EXPECT_EQ(mended.fragment_dropped, expected[i].fragment) << expected[i].id;
    EXPECT_EQ(mended.percent_decoded, expected[i].percent) << expected[i].id;
    EXPECT_EQ(mended.dots_resolved, expected[i].dots) << expected[i].id;
  }
  // The cover lies above the package document's folder: the source folder mirrors the root.
  EXPECT_EQ(report.moved_content_root, std::optional<std::string>(""));
  EXPECT_FALSE(report.Empty());
}

}  // namespace
}  // namespace lintwick::epub
