// Books written by other tools (tests/data/real): each opens with its own title and author, and
// extraction writes every manifest file with the bytes of its entry.
#include <gtest/gtest.h>

#include <filesystem>

#include "epub/extraction/extract_manifest.h"
#include "epub/open_epub.h"
#include "tests/support/temp_folder.h"

namespace lintwick::epub {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempFolder;

struct RealBook {
  const char* file;
  const char* title;
  const char* author;
};

TEST(RealBooks, OpenAndExtractCompletely) {
  // Titles and authors are compared as UTF-8 bytes. The literal breaks after \xA9 because the c of
  // "cits" would otherwise be read as part of the escape.
  const RealBook books[] = {
      {"pandoc-epub3.epub", "The Weaver's Ledger", "Rosalind Teague"},
      {"pandoc-chapter-level2.epub", "The Weaver's Ledger", "Rosalind Teague"},
      {"pandoc-cover.epub", "The Weaver's Ledger", "Rosalind Teague"},
      {"pandoc-nonascii-meta.epub",
       "C\xC5\x93ur & Fil: R\xC3\xA9"
       "cits du m\xC3\xA9tier",
       "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m & Ilse Br\xC3\xB8nnum"},
      {"pandoc-epub2.epub", "The Weaver's Ledger", "Rosalind Teague"},
      {"calibre-html.epub", "A Ferryman's Notebook", "Hesper Lowick"},
      {"calibre-markdown-epub3.epub",
       "C\xC5\x93ur & Fil: R\xC3\xA9"
       "cits du m\xC3\xA9tier",
       "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m"},
      {"calibre-from-pandoc.epub", "The Weaver's Ledger", "Rosalind Teague"},
      {"calibre-flatten.epub", "The Weaver's Ledger", "Rosalind Teague"},
      {"zip-streamed.epub", "The Weaver's Ledger", "Rosalind Teague"},
  };
  for (const RealBook& real : books) {
    // Adds the file name to any failure in this round, since the checks below do not name the book
    // themselves.
    SCOPED_TRACE(real.file);
    TempFolder folder;
    // Works on a copy, so the shared test data is neither held open nor written to.
    fs::copy_file(fs::path(LINTWICK_TEST_DATA) / "real" / real.file, folder.Path("book.epub"));
    Book book;
    const OpenEpubResult result = OpenEpub(book, folder.Path("book.epub"));
    EXPECT_EQ(result.title, real.title);
    EXPECT_EQ(result.author, real.author);

    NoProgress progress;
    // Has to follow OpenEpub, which fills the book that the extraction works from.
    ExtractManifestFiles(book, folder.Path("src/"), progress);
    std::size_t files = 0;
    for (const ManifestItem& item : book.manifest.items) {
      // Stops the test at the first manifest item whose file is missing.
      ASSERT_NE(item.kind, ManifestItem::Kind::kMissing) << item.href;
      if (item.kind != ManifestItem::Kind::kEntry) continue;
      // The extracted file is compared with a fresh read of its entry, so a truncated or misplaced
      // file shows up. Items of other kinds were skipped above, having no entry to compare with.
      EXPECT_EQ(ReadFile(folder.Path("src/" + item.relative_name)),
                book.epub_archive.Read(item.entry_name))
          << item.href;
      ++files;
    }
    // Without this the loop would pass for a manifest with no entries at all. At least three files
    // must have been compared.
    EXPECT_GT(files, 2u);
  }
}

}  // namespace
}  // namespace lintwick::epub
