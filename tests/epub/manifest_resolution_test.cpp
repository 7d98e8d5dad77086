/*
 * Checks, through tables of inputs and expected results, how a URL with a scheme is told from a
 * path, how an href becomes an entry name inside the archive, and how the folder that hrefs start
 * from is taken from the package document's path. PackageFolder gives that folder with a closing
 * slash, or empty at the root, which is the form the ResolveHref cases take as their first
 * argument.
 */
#include <gtest/gtest.h>

#include "epub/manifest_resolution.h"

namespace lintwick::epub {
namespace {

// A single letter before the colon does not count, which keeps "C:/x.html" a path. A slash before
// the colon or a leading digit also rules a scheme out.
TEST(HasScheme, TwoOrMoreSchemeCharactersBeforeTheColon) {
  const std::pair<const char*, bool> cases[] = {
      {"http://example.com/a.css", true},
      {"https://x/y", true},
      {"data:image/png;base64,AA", true},
      {"urn:isbn:1", true},
      {"C:/x.html", false},
      {"Text/a:b.xhtml", false},
      {"ch1.xhtml", false},
      {"1x:y", false},
      {":x", false},
      {"a+b-c.d:x", true},
  };
  for (const auto& [href, expected] : cases) EXPECT_EQ(HasScheme(href), expected) << href;
}

// Escaped dots act as dot segments: "%2e%2e/up.txt" from "OEBPS/" gives "up.txt". An empty result
// means the path climbs above the root, as two steps up from the single folder "OEBPS/" do.
TEST(ResolveHref, UrlRelativeToThePackageFolder) {
  struct Case {
    const char* folder;
    const char* href;
    const char* expected;
  };
  const Case cases[] = {
      {"OEBPS/", "Text/ch01.xhtml", "OEBPS/Text/ch01.xhtml"},
      {"OEBPS/", "../Images/a.jpg", "Images/a.jpg"},
      {"OEBPS/", "ch01.xhtml#part2", "OEBPS/ch01.xhtml"},
      {"OEBPS/", "My%20Chapter.xhtml", "OEBPS/My Chapter.xhtml"},
      {"OEBPS/", "caf%C3%A9.xhtml", "OEBPS/caf\xC3\xA9.xhtml"},
      {"OEBPS/", "Images/caf%C3%A9", "OEBPS/Images/caf\xC3\xA9"},  // an escape at the very end
      {"", "%41", "A"},
      {"", "a%4", "a%4"},  // cut short: kept as written
      {"OEBPS/", "./a/./b/../c.xhtml", "OEBPS/a/c.xhtml"},
      {"OEBPS/", "/Images/a.jpg", "Images/a.jpg"},
      {"OEBPS/", "..\\Images\\a.jpg", "Images/a.jpg"},
      {"OEBPS/", "../../escape.txt", ""},
      {"OEBPS/", "%2e%2e/%2e%2e/escape.txt", ""},
      {"OEBPS/", "%2e%2e/up.txt", "up.txt"},
      {"", "../x", ""},
      {"", "a%zz.xhtml", "a%zz.xhtml"},
      {"a/b/", "../../c", "c"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveHref(c.folder, c.href), c.expected) << c.folder << " + " << c.href;
  }
}

TEST(PackageFolder, IsTheEntryNameFormOfThePackageDocumentsFolder) {
  EXPECT_EQ(PackageFolder("OEBPS/content.opf"), "OEBPS/");
  EXPECT_EQ(PackageFolder("content.opf"), "");
  EXPECT_EQ(PackageFolder("OEBPS\\content.opf"), "OEBPS/");
  EXPECT_EQ(PackageFolder("a/b/c.opf"), "a/b/");
}

}  // namespace
}  // namespace lintwick::epub
