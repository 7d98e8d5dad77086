// Cross-checks with zip readers and writers we did not write: python3's zipfile and Info-ZIP's
// unzip test the archives TZipFile and TQFichMag write; TZipFile reads what zipfile and zip write.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "archive/QFichMag.h"
#include "archive/QFichMagZip.h"
#include "tests/support/shell.h"
#include "tests/support/temp_folder.h"

namespace lintwick::archive {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

using test::HaveTool;
using test::Quoted;

// The raw status of std::system comes back, which is not the plain exit code on every platform, so
// callers compare it with 0 and nothing else. A command that fails and a shell that cannot start
// it both give another value.
int Shell(const std::string& command) {
  return std::system(command.c_str());
}

// The fixed seed gives the same bytes on every run. Deflate finds next to nothing to shorten in
// them, so an entry of noise has compressed data about as long as its content.
std::string Noise(std::size_t size) {
  std::mt19937 random(11);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

struct Entry {
  std::string name;  // 8-bit, as stored
  std::string content;
};

// The contents range from long runs to incompressible bytes and nothing at all, and one name holds
// a byte beyond ASCII. Tests refer to entries by position, so reordering or inserting here means
// adjusting those indexes too.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {"settings.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<weftpress/>"},
      {"syspages/search.htm", std::string(20000, 'h') + "<html/>"},
      {"caf\xE9.bmp", Noise(70000)},
      {"empty.txt", ""},
      {"zeros.bin", std::string(1000, '\0')},
  };
  return entries;
}

// python3 checks every entry's CRC and writes entry i's bytes to `<out>.i` and its name bytes,
// one hexadecimal line each, to `<out>.names`.
constexpr const char* kPythonCheck = R"(
import sys, zipfile
archive, out = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(archive) as z:
    assert z.testzip() is None
    with open(out + ".names", "w") as names:
        for i, info in enumerate(z.infolist()):
            names.write(info.filename.encode("cp437").hex() + "\n")
            open(out + "." + str(i), "wb").write(z.read(info))
)";

// GTEST_SKIP and ASSERT_EQ return from this function only, not from the calling test, so callers
// make it their last step. The unzip check comes first because it should count even where python3
// is absent.
void ExpectOthersRead(const TempFolder& folder, const std::string& path,
                      const std::vector<Entry>& expected) {
  if (HaveTool("unzip")) {
    EXPECT_EQ(Shell("unzip -tqq " + Quoted(path) + " >/dev/null"), 0) << "unzip -t";
  }
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
  const std::string out = folder.Path("python");
  ASSERT_EQ(Shell("python3 -c " + Quoted(kPythonCheck) + " " + Quoted(path) + " " + Quoted(out)),
            0);
  // Builds the text the script writes to `<out>.names`. Python decodes names without the UTF-8
  // flag as cp437, and encoding them back yields the stored bytes: "caf\xE9.bmp" must give a line
  // starting with 636166e9.
  std::string names;
  for (const Entry& entry : expected) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : entry.name) {
      // Where char is signed, 0xE9 is negative and shifting it would index before the array. The
      // cast makes it 14, hence 'e'; the mask below always lies in 0 to 15 and needs no cast.
      names += kHex[static_cast<unsigned char>(c) >> 4];
      names += kHex[c & 0xF];
    }
    names += "\n";
  }
  EXPECT_EQ(ReadFile(out + ".names"), names);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ReadFile(out + "." + std::to_string(i)), expected[i].content) << expected[i].name;
  }
}

TEST(TZipFileInterop, OthersReadTheArchivesWeWrite) {
  TempFolder folder;
  const std::string path = folder.Path("built.wfpx");
  TZipFile zip;
  for (const Entry& entry : Entries()) {
    zip.AddFile(entry.name, 0);
    zip.SetUncompressed(zip.Count() - 1, entry.content);
  }
  test::WriteFile(path, zip.SaveToString());
  ExpectOthersRead(folder, path, Entries());
}

TEST(TZipFileInterop, OthersReadTheArchivesTheStoreWrites) {
  TempFolder folder;
  TQFichMag store;
  for (const Entry& entry : Entries()) {
    std::istringstream stream(entry.content);
    store.AddEntry(platform::AnsiToUtf8(entry.name), &stream);
  }
  const std::string path = folder.Path("stored.wfpx");
  test::WriteFile(path, store.SaveToZip()->SaveToString());
  // The store writes its entries sorted by name, not in the order they were added: caf, empty,
  // settings, syspages, zeros.
  ExpectOthersRead(folder, path,
                   {Entries()[2], Entries()[3], Entries()[0], Entries()[1], Entries()[4]});
}

void ExpectWeRead(const std::string& path, const std::vector<Entry>& expected,
                  const std::string& comment) {
  TZipFile zip;
  zip.LoadFromFile(path);
  // Must be fatal: the loop below indexes `expected` by the archive's own count.
  ASSERT_EQ(zip.Count(), static_cast<std::int32_t>(expected.size()));
  for (std::int32_t i = 0; i < zip.Count(); ++i) {
    EXPECT_EQ(zip.GetName(i), expected[i].name);
    EXPECT_EQ(zip.GetUncompressed(i), expected[i].content) << expected[i].name;
  }
  EXPECT_EQ(zip.Comment(), comment);
}

TEST(TZipFileInterop, ReadsWhatPythonsZipfileWrites) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
  TempFolder folder;
  std::vector<Entry> expected;
  std::string script =
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
      "z.comment = b'made by zipfile'\n";
  for (std::size_t i = 0; i < Entries().size(); ++i) {
    const std::string source = folder.Path("in" + std::to_string(i));
    WriteFile(source, Entries()[i].content);
    // zipfile stores ASCII names as they are; the others would go in UTF-8.
    const std::string name = "entry" + std::to_string(i) + (i % 2 ? ".stored" : ".deflated");
    expected.push_back({name, Entries()[i].content});
    // The quoted path lands inside Python source here, so it has to be a valid Python string
    // literal as well. The whole script is quoted once more for the shell.
    script += "z.write(" + Quoted(source) + ", '" + name + "', " +
              (i % 2 ? "zipfile.ZIP_STORED" : "zipfile.ZIP_DEFLATED") + ")\n";
  }
  // zipfile writes the central directory and the comment only on closing.
  script += "z.close()\n";
  const std::string path = folder.Path("python.zip");
  ASSERT_EQ(Shell("python3 -c " + Quoted(script) + " " + Quoted(path)), 0);
  ExpectWeRead(path, expected, "made by zipfile");
}

TEST(TZipFileInterop, ReadsWhatZipWrites) {
  if (!HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
  TempFolder folder;
  std::vector<Entry> expected;
  std::string names;
  for (std::size_t i = 0; i < Entries().size(); ++i) {
    const std::string name = "dir/file" + std::to_string(i);
    WriteFile(folder.Path(name), Entries()[i].content);
    expected.push_back({name, Entries()[i].content});
    names += " " + name;
  }
  // Default compression, then without extra file attributes, then stored, then the strongest
  // compression.
  for (const char* options : {"-q", "-q -X", "-q -0", "-q -9"}) {
    SCOPED_TRACE(options);
    const std::string path = folder.Path("made.zip");
    // zip updates an archive that already exists, so without this each round would build on the
    // one before.
    std::remove(path.c_str());
    // Changing into the folder keeps the names relative, which makes zip record "dir/file0" and
    // not a full path.
    ASSERT_EQ(
        Shell("cd " + Quoted(folder.path().string()) + " && zip " + options + " made.zip" + names),
        0);
    ExpectWeRead(path, expected, "");
  }
}

}  // namespace
}  // namespace lintwick::archive
