/*
 * Hands lists of target paths to IndependentTargets and checks whether it finds them free of
 * clashes. Paths are added one by one together with their root, and the verdict is asked for once
 * all are in.
 */
#include "epub/extraction/independent_targets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lintwick::epub {
namespace {

TEST(IndependentTargets, ClashesAreFoundAsTheStrictestFileSystemWouldSeeThem) {
  const std::string root = "/books/src/";
  struct Case {
    const char* what;
    std::vector<std::string> relative;
    bool independent;
  };
  // A file and a folder of the same name are tried in both orders, since a clash must be found
  // whichever is added first. The bytes C3 84 and C3 A4 are "Ä" and "ä" in UTF-8.
  const Case cases[] = {
      {"distinct files in folders",
       {"Text/a.xhtml", "Text/b.xhtml", "Images/a.xhtml", "a.xhtml"},
       true},
      {"nothing at all", {}, true},
      {"the same file twice", {"Text/a.xhtml", "Images/x.png", "Text/a.xhtml"}, false},
      {"names differing in letter case", {"Text/Chapter.xhtml", "text/chapter.XHTML"}, false},
      {"non-ASCII names differing in letter case",
       {"\xC3\x84pfel.xhtml", "\xC3\xA4pfel.xhtml"},
       false},
      {"non-ASCII names that differ", {"\xC3\x84pfel.xhtml", "Birnen.xhtml"}, true},
      {"a trailing dot", {"a.xhtml.", "a.xhtml"}, false},
      {"a trailing space in a folder name", {"Text /a.xhtml", "Text/a.xhtml"}, false},
      {"a file where another needs its folder", {"Text", "Text/a.xhtml"}, false},
      {"the same, folder first and in other case", {"TEXT/a.xhtml", "text"}, false},
      {"a file named like a folder's start", {"Text/a.xhtml", "Tex"}, true},
      {"a possible short name", {"CHAPTE~1.XHT", "chapter1.xhtml"}, false},
      {"a stream of a file", {"a.xhtml:extra", "a.xhtml"}, false},
      {"backslash and slash separate alike", {"Text\\a.xhtml", "Text/a.xhtml"}, false},
  };
  for (const Case& c : cases) {
    // Fresh for each case, as targets add up.
    IndependentTargets targets;
    for (const std::string& relative : c.relative) targets.Add(root + relative, root);
    EXPECT_EQ(targets.AreIndependent(), c.independent) << c.what;
  }
}

// The two names differ, so only the second path's place outside the root can cause the clash.
TEST(IndependentTargets, APathOutsideTheRootCountsAsAClash) {
  IndependentTargets targets;
  targets.Add("/books/src/a.xhtml", "/books/src/");
  targets.Add("/books/other/b.xhtml", "/books/src/");
  EXPECT_FALSE(targets.AreIndependent());
}

}  // namespace
}  // namespace lintwick::epub
