// Obfuscated fonts and encrypted content: META-INF/encryption.xml read, fonts written as the
// original bytes, encrypted books refused before anything is written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "epub/fonts/encryption.h"
#include "epub/extraction/extract_manifest.h"
#include "epub/open_epub.h"
#include "epub/fonts/sha1.h"
#include "tests/support/epub_builder.h"
#include "tests/support/temp_folder.h"

namespace lintwick::epub {
namespace {

using test::EpubBuilder;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;
namespace zip = test::zip;

// High half of each byte first, so 0xda becomes "da" and the 20 bytes give 40 lowercase digits,
// the form of the expected digests.
std::string Hex(const std::array<std::uint8_t, 20>& digest) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t byte : digest) {
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  return hex;
}

// Digests from FIPS 180-2's examples and, for the lengths around a block's padding, Python's
// hashlib over bytes (i * 7) & 0xff.
TEST(Sha1, DigestsOfKnownInputs) {
  // SHA-1 pads with one byte and an 8-byte length to a multiple of 64. So 55 bytes just fit one
  // block (55 + 1 + 8 = 64) and 56 need a second; 119 and 120 are the same edge one block later.
  const auto pattern = [](std::size_t n) {
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>((i * 7) & 0xff);
    return bytes;
  };
  const struct {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {pattern(55), "aecd1643c9903b9bae8cb94f53c50f8a4e18605b"},
      {pattern(56), "f5d65c621c02cc8e785159feff8088e3072da1bc"},
      {pattern(63), "4952f0fe097e4d6410ae9eab4855aa836caf3bff"},
      {pattern(64), "1e17ae1fc093e5daca033553c97a5192ca164486"},
      {pattern(119), "b4a4e69060d0b1e7e8ebbf7041a4211c63438b57"},
      {pattern(120), "b651390c2996406336a3f6647e4b590c18cdd6f8"},
  };
  // A failure names its case by the input's length, as one input is a million bytes long.
  for (const auto& c : cases) EXPECT_EQ(Hex(Sha1(c.input)), c.digest) << c.input.size();
}

// Both key arrays below are derived from this string and must change with it.
constexpr const char* kIdentifier = "urn:uuid:0f2d6c6a-1a3b-4c5d-8e9f-0a1b2c3d4e5f";
// SHA-1 of kIdentifier (Python's hashlib), and its UUID's bytes.
constexpr unsigned char kIdpfKey[] = {0x30, 0x2e, 0x3a, 0xd4, 0x47, 0xc3, 0x02, 0x03, 0xf0, 0x9d,
                                      0x38, 0x5e, 0x01, 0x15, 0x93, 0x31, 0x0b, 0x85, 0x20, 0xad};
// The hex digits after urn:uuid: read in pairs with the hyphens left out: 0f2d6c6a gives 0f 2d 6c
// 6a.
constexpr unsigned char kAdobeKey[] = {0x0f, 0x2d, 0x6c, 0x6a, 0x1a, 0x3b, 0x4c, 0x5d,
                                       0x8e, 0x9f, 0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f};

// The same seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

// `font` with its first `length` bytes XORed with the key, as a publishing tool stores it.
template <std::size_t N>
std::string Obfuscated(std::string font, const unsigned char (&key)[N], std::size_t length) {
  // The key repeats over the part: 1040 bytes are 52 rounds of the 20-byte key, 1024 bytes 64
  // rounds of the 16-byte one. A shorter font is changed up to its end. XOR with the same key
  // undoes itself, which is how the reader gets the original back.
  for (std::size_t i = 0; i < font.size() && i < length; ++i) {
    font[i] = static_cast<char>(font[i] ^ key[i % N]);
  }
  return font;
}

// The URI goes in as it is, so the caller must escape it. The enc prefix is bound in
// EncryptionXml.
std::string EncryptedData(const std::string& algorithm, const std::string& uri) {
  return "<enc:EncryptedData><enc:EncryptionMethod Algorithm=\"" + algorithm +
         "\"/><enc:CipherData><enc:CipherReference URI=\"" + uri +
         "\"/></enc:CipherData></enc:EncryptedData>";
}

std::string EncryptionXml(const std::string& data) {
  return "<?xml version=\"1.0\"?>\n<encryption "
         "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
         "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\">" +
         data + "</encryption>";
}

// The first dc:identifier is a decoy: unique-identifier points to the second, pub-id. Keys taken
// from the first one would leave the fonts scrambled and fail the tests below.
std::string Package(const std::string& identifier, const std::string& items) {
  return "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" "
         "unique-identifier=\"pub-id\"><metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
         "<dc:identifier id=\"other\">isbn:9780000000000</dc:identifier>"
         "<dc:identifier id=\"pub-id\">" +
         identifier + "</dc:identifier><dc:title>T</dc:title></metadata><manifest>" + items +
         "</manifest><spine/></package>";
}

std::string FontItem(const std::string& id, const std::string& href) {
  return "<item id=\"" + id + "\" href=\"" + href + "\" media-type=\"font/ttf\"/>";
}

// A book in a folder of its own, opened and extracted into "<folder>/src/".
struct BookInFolder {
  // Returns the message of a failed extraction, or an empty string when it succeeds. Opening is
  // outside the try, so a book that does not open throws out of here instead of looking like a
  // refusal.
  std::string Extract(const EpubBuilder& builder) {
    WriteFile(folder_.Path("book.epub"), builder.Bytes());
    OpenEpub(book_, folder_.Path("book.epub"));
    // The extraction needs an indicator to report to; this one ignores what it is told.
    struct : ProgressIndicator {
      void SetMaximum(int) override {}
      void SetPosition(int) override {}
    } progress;
    try {
      ExtractManifestFiles(book_, source_, progress);
    } catch (const std::exception& error) {
      return error.what();
    }
    return "";
  }
  std::string Source(const std::string& relative) const { return source_ + test::Native(relative); }

  // Must stay before source_, whose initializer calls folder_.Path.
  TempFolder folder_;
  std::string source_ = folder_.Path("src/");
  Book book_;
};

// The fonts as the tools store them, each algorithm with a font longer and one shorter than
// the part it obfuscates, stored and deflated, one large enough to arrive in many pieces.
TEST(Encryption, ObfuscatedFontsAreWrittenAsTheOriginals) {
  BookInFolder b;
  struct Font {
    const char* href;
    std::string original;
    bool idpf;
    std::uint16_t method;
  };
  const Font fonts[] = {
      {"Fonts/a.ttf", RandomBytes(5000, 1), true, zip::kStored},
      {"Fonts/b.otf", RandomBytes(700, 2), true, zip::kDeflated},
      {"Fonts/My Font.ttf", RandomBytes(900'000, 3), true, zip::kDeflated},
      {"Fonts/c.otf", RandomBytes(4000, 4), false, zip::kDeflated},
      {"Fonts/d.ttf", RandomBytes(1000, 5), false, zip::kStored},
      {"Fonts/e.ttf", RandomBytes(600'000, 6), false, zip::kStored},
  };
  std::string items;
  std::string listed;
  int id = 0;
  for (const Font& font : fonts) {
    char item_id[16];
    std::snprintf(item_id, sizeof item_id, "f%d", id++);
    items += FontItem(item_id, font.href);
    std::string uri = std::string("OEBPS/") + font.href;
    // The manifest href and the entry's name keep the space while the list writes %20, so the font
    // is undone only if the URI is decoded before it is matched. One replacement is enough for the
    // one space in these names.
    if (uri.find(' ') != std::string::npos) uri.replace(uri.find(' '), 1, "%20");
    listed += EncryptedData(
        font.idpf ? "http://www.idpf.org/2008/embedding" : "http://ns.adobe.com/pdf/enc#RC", uri);
  }
  // A font listed twice is undone once; the first listing counts.
  listed += EncryptedData("http://ns.adobe.com/pdf/enc#RC", "OEBPS/Fonts/a.ttf");
  // The identifier's white space, around it and inside it, is no part of the key.
  EpubBuilder builder(
      "OEBPS/content.opf",
      Package("\n  urn:uuid:0f2d6c6a-1a3b-4c5d- 8e9f-\t0a1b2c\r\n3d4e5f \t\r\n", items));
  builder.Add("META-INF/encryption.xml", EncryptionXml(listed), zip::kDeflated);
  for (const Font& font : fonts) {
    const std::string stored = font.idpf ? Obfuscated(font.original, kIdpfKey, 1040)
                                         : Obfuscated(font.original, kAdobeKey, 1024);
    builder.Add(std::string("OEBPS/") + font.href, stored, font.method);
  }
  ASSERT_EQ(b.Extract(builder), "");
  for (const Font& font : fonts) {
    // Compared inside EXPECT_TRUE so that a failure prints the href and not the font's bytes.
    EXPECT_TRUE(ReadFile(b.Source(font.href)) == font.original) << font.href;
  }
}

TEST(Encryption, AnotherIdentifierGivesAnotherFont) {
  BookInFolder b;
  const std::string original = RandomBytes(3000, 7);
  EpubBuilder builder("OEBPS/content.opf",
                      Package("urn:uuid:11111111-2222-3333-4444-555555555555",
                              FontItem("f", "a.ttf") + FontItem("g", "b.ttf")));
  builder.Add("META-INF/encryption.xml",
              EncryptionXml(EncryptedData("http://www.idpf.org/2008/embedding", "OEBPS/a.ttf") +
                            EncryptedData("http://ns.adobe.com/pdf/enc#RC", "OEBPS/b.ttf")));
  builder.Add("OEBPS/a.ttf", Obfuscated(original, kIdpfKey, 1040));
  builder.Add("OEBPS/b.ttf", Obfuscated(original, kAdobeKey, 1024));
  ASSERT_EQ(b.Extract(builder), "");
  EXPECT_NE(ReadFile(b.Source("a.ttf")).substr(0, 1040), original.substr(0, 1040));
  EXPECT_NE(ReadFile(b.Source("b.ttf")).substr(0, 1024), original.substr(0, 1024));
  EXPECT_EQ(ReadFile(b.Source("a.ttf")).substr(1040), original.substr(1040));
}

// Content encrypted with any other algorithm: refused before anything is written, naming the
// first such item of the manifest; resources the manifest does not list do not count.
TEST(Encryption, EncryptedContentIsRefusedBeforeAnythingIsWritten) {
  const std::string aes = "http://www.w3.org/2001/04/xmlenc#aes128-cbc";
  // The first case lists c2 before c1, yet the message must name c1: the manifest's order decides,
  // not the list's. An empty message stands for a book that is extracted.
  const struct {
    const char* what;
    std::string listed;
    const char* message;
  } cases[] = {
      {"an encrypted chapter",
       EncryptedData(aes, "OEBPS/not-in-manifest.xhtml") +
           EncryptedData(aes, "OEBPS/Text/c2.xhtml") + EncryptedData(aes, "OEBPS/Text/c1.xhtml"),
       "This book is protected by encryption (DRM) and cannot be converted: Text/c1.xhtml"},
      {"an encrypted resource outside the manifest", EncryptedData(aes, "OEBPS/extra.xhtml"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so that the check for src below cannot see what an earlier case
    // wrote.
    BookInFolder fresh;
    EpubBuilder builder("OEBPS/content.opf",
                        Package(kIdentifier, test::Item("c1", "Text/c1.xhtml") +
                                                 test::Item("c2", "Text/c2.xhtml")));
    builder.Add("META-INF/encryption.xml", EncryptionXml(c.listed));
    builder.Add("OEBPS/Text/c1.xhtml", "ciphertext 1");
    builder.Add("OEBPS/Text/c2.xhtml", "ciphertext 2");
    EXPECT_EQ(fresh.Extract(builder), c.message);
    // Checks both ways: src must not exist after a refusal and must exist after a success.
    EXPECT_EQ(std::filesystem::exists(fresh.source_), std::string(c.message).empty());
  }
}

TEST(Encryption, AnUnreadableListIsAnInvalidBook) {
  BookInFolder b;
  EpubBuilder builder("OEBPS/content.opf", Package(kIdentifier, ""));
  zip::Entry& entry = builder.Add("META-INF/encryption.xml", "\xff\xff\xff\xff", 99);
  // Set after Add and in both headers, so that they agree on deflate for bytes that are no deflate
  // stream. The low three bits of 0xff announce a final block of type 3, which is reserved, so
  // inflating fails at once.
  entry.local.method = entry.central.method = zip::kDeflated;
  WriteFile(b.folder_.Path("book.epub"), builder.Bytes());
  try {
    // Called directly and not through Extract, because the error is expected from opening the
    // book, before any extraction.
    OpenEpub(b.book_, b.folder_.Path("book.epub"));
    FAIL() << "opened";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Invalid ePUB format");
  }
}

}  // namespace
}  // namespace lintwick::epub
