// Cross-checks with independent zip tools: archives written by python3's zipfile and by zip read
// correctly, and the archives ZipBuilder writes pass their tests, so that the reader's own tests
// do not rest on a builder that only the reader understands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "epub/zip/epub_archive.h"
#include "platform/platform.h"
#include "tests/support/collected_output.h"
#include "tests/support/shell.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_builder.h"

namespace lintwick::epub {
namespace {

using test::TempFolder;

using test::HaveTool;
using test::Quoted;

std::string Noise(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

std::string Chapter() {
  std::string text;
  for (int i = 0; i < 2000; ++i)
    text += "<p>Paragraph " + std::to_string(i) + " of the book.</p>\n";
  return text;
}

struct BookFile {
  std::string name;
  std::string content;
};

const std::vector<BookFile>& AsciiBookFiles() {
  static const std::vector<BookFile> files = {
      {"mimetype", "application/epub+zip"},
      {"META-INF/container.xml", "<?xml version=\"1.0\"?><container/>"},
      {"OEBPS/Text/chapter 1.xhtml", Chapter()},
      {"OEBPS/Images/cover.png", Noise(300'000)},
      {"OEBPS/empty.txt", ""},
  };
  return files;
}

class EpubArchiveInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const BookFile& file : AsciiBookFiles()) test::WriteFile(Source(file.name), file.content);
  }

  std::string Source(const std::string& name) const { return folder_.Path("src/" + name); }

  // Runs `command` in the source folder.
  void Run(const std::string& command) {
    const std::string line = "cd " + Quoted(folder_.Path("src")) + " && " + command;
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
  }

  void ExpectEntries(const std::string& archive_path, const std::vector<BookFile>& files) {
    EpubArchive archive;
    archive.Open(archive_path);
    for (const BookFile& file : files) {
      SCOPED_TRACE(file.name);
      EXPECT_EQ(archive.Read(file.name), file.content);
      test::CollectedOutput out;
      archive.ReadInto(file.name, out);
      EXPECT_EQ(out.bytes, file.content);
    }
  }

  TempFolder folder_;
};

// Deflates every file but "mimetype", the way an EPUB is packed. Run with "| cat >" the output
// is not seekable, so zipfile writes data descriptors.
constexpr const char* kPythonZipper = R"(
import os, sys, zipfile
out = sys.stdout.buffer if sys.argv[1] == '-' else open(sys.argv[1], 'wb')
with zipfile.ZipFile(out, 'w') as archive:
    for root, _, files in sorted(os.walk('.')):
        for name in sorted(files):
            path = os.path.relpath(os.path.join(root, name), '.')
            method = zipfile.ZIP_STORED if path == 'mimetype' else zipfile.ZIP_DEFLATED
            archive.write(path, path, compress_type=method)
    archive.writestr('bzip2.txt', 'compressed otherwise', compress_type=zipfile.ZIP_BZIP2)
)";

TEST_F(EpubArchiveInteropTest, ReadsArchivesOfPythonsZipfile) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
  std::vector<BookFile> files = AsciiBookFiles();
  files.push_back({"OEBPS/Fonts/Ünïcödé.txt", "named in UTF-8"});
  test::WriteFile(Source(files.back().name), files.back().content);
  const std::string seekable = folder_.Path("seekable.epub");
  const std::string streamed = folder_.Path("streamed.epub");
  Run("python3 -c " + Quoted(kPythonZipper) + " " + Quoted(seekable));
  Run("python3 -c " + Quoted(kPythonZipper) + " - | cat > " + Quoted(streamed));
  for (const std::string& path : {seekable, streamed}) {
    SCOPED_TRACE(path);
    ExpectEntries(path, files);
    EpubArchive archive;
    archive.Open(path);
    try {
      archive.Read("bzip2.txt");
      ADD_FAILURE() << "an entry compressed with bzip2 was read";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Item not found");
    }
  }
}

TEST_F(EpubArchiveInteropTest, ReadsArchivesOfZip) {
  if (!HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
  const std::string plain = folder_.Path("plain.epub");
  const std::string zip64 = folder_.Path("zip64.epub");
  const std::string piped = folder_.Path("piped.epub");
  Run("zip -q -X -r " + Quoted(plain) + " mimetype META-INF OEBPS");
  // -fz writes zip64 extra fields and end records even for a small archive.
  Run("zip -q -X -r -fz " + Quoted(zip64) + " mimetype META-INF OEBPS");
  // From a pipe zip writes zip64 local headers and a zip64 end record.
  Run("cat OEBPS/Text/*.xhtml | zip -q " + Quoted(piped) + " -");
  ExpectEntries(plain, AsciiBookFiles());
  ExpectEntries(zip64, AsciiBookFiles());
  ExpectEntries(piped, {{"-", Chapter()}});
}

// zip stores a non-ASCII name as it gets it, without flag bit 11: it reads as code page 437.
TEST_F(EpubArchiveInteropTest, NameFromZipWithoutUtf8FlagReadsAsCodePage437) {
  if (!HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
  test::WriteFile(Source("\xc3\x9c.txt"), "U umlaut");
  const std::string path = folder_.Path("names.epub");
  Run("zip -q -X " + Quoted(path) + " \xc3\x9c.txt");
  EpubArchive archive;
  archive.Open(path);
  EXPECT_FALSE(archive.Contains("\xc3\x9c.txt"));
  EXPECT_EQ(archive.Read("\xe2\x94\x9c\xc2\xa3.txt"), "U umlaut");  // U+251C U+00A3
}

TEST_F(EpubArchiveInteropTest, ArchivesOfZipBuilderPassOtherReadersTests) {
  using test::zip::kDeflated;
  test::zip::ZipBuilder zip;
  zip.Add("mimetype", "application/epub+zip");
  zip.Add("OEBPS/ch1.xhtml", Chapter(), kDeflated);
  zip.Add("OEBPS/ch2.xhtml", Chapter(), kDeflated).WithDataDescriptor();
  zip.Add("OEBPS/\xc3\xa9t\xc3\xa9.xhtml", "summer", kDeflated).Utf8();
  zip.Add("OEBPS/cover.png", Noise(1000)).Zip64();
  zip.end().comment = "built for a test";
  const std::string path = folder_.Path("built.epub");
  test::WriteFile(path, zip.Bytes());
  if (HaveTool("unzip")) {
    EXPECT_EQ(std::system(("unzip -tqq " + Quoted(path)).c_str()), 0);
  }
  if (HaveTool("python3")) {
    const std::string check =
        "import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
        "sys.exit(z.testzip() is not None or len(z.namelist()) != 5)";
    EXPECT_EQ(std::system(("python3 -c " + Quoted(check) + " " + Quoted(path)).c_str()), 0);
  }
}

}  // namespace
}  // namespace lintwick::epub
