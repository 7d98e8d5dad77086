// A book of three pages whose edition shows in every page's bytes: each page is one of the
// first, a middle and the last of a commit's renames, the project after them.
#pragma once

#include <string>

#include "tests/support/epub_builder.h"
#include "tests/support/temp_folder.h"

namespace lintwick::test {

// The pages' files below the source folder, in the order the commit renames them.
inline constexpr const char* kThreePages[] = {"Text/a.xhtml", "Text/m.xhtml", "z.xhtml"};

// Writes edition `edition` of the book to `path`.
inline void WriteThreePageBook(const std::string& path, const std::string& edition) {
  EpubBuilder builder(
      "OEBPS/content.opf",
      "<package xmlns=\"http://www.idpf.org/2007/opf\"><metadata "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>T</dc:title></metadata><manifest>" +
          Item("a", "Text/a.xhtml") + Item("m", "Text/m.xhtml") + Item("z", "z.xhtml") +
          "</manifest><spine><itemref idref=\"a\"/></spine></package>");
  for (const char* page : kThreePages) {
    builder.Add(std::string("OEBPS/") + page, edition + " OEBPS/" + page);
  }
  WriteFile(path, builder.Bytes());
}

}  // namespace lintwick::test
