// convert --dry-run: what it says a conversion would write is what the conversion then writes,
// each refusal is the conversion's own, and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "commit/journal.h"
#include "commit/place_hold.h"
#include "platform/platform.h"
#include "tests/cli/run_cli.h"
#include "tests/support/epub_builder.h"
#ifndef _WIN32
#include "tests/support/fake_wine_prefix.h"
#endif
#include "tests/support/temp_folder.h"
#include "tests/support/three_page_book.h"

namespace lintwick::cli {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// What a conversion did below the source folder, told by the files before and after it.
struct Effect {
  int new_files = 0;
  int replaced = 0;
  int left_alone = 0;
  bool operator==(const Effect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Effect& effect) {
  return out << effect.new_files << " new, " << effect.replaced << " replaced, "
             << effect.left_alone << " left alone";
}

// Every page of the new edition differs from the old one's, so that a replaced file shows.
Effect EffectOn(const std::string& source, const Files& before, const Files& after) {
  Effect effect;
  const std::string prefix = test::Native(source + "/");
  for (const auto& [name, bytes] : after) {
    if (!name.starts_with(prefix) || bytes == "<folder>") continue;
    const auto earlier = before.find(name);
    if (earlier == before.end()) {
      ++effect.new_files;
    } else if (earlier->second == bytes) {
      ++effect.left_alone;
    } else {
      ++effect.replaced;
    }
  }
  return effect;
}

// A folder of its own for each case: the book, and its conversion's places beside it.
struct Shelf {
  std::string Path(const std::string& relative) const { return folder.Path(relative); }
  fs::path Native(const std::string& relative) const {
    return platform::PathFromUtf8(Path(relative));
  }
  Files Snapshot() const { return test::Snapshot(folder.path()); }
  test::Outcome Convert(std::vector<std::string> options = {}) const {
    options.insert(options.begin(), {"convert", book});
    return test::RunCommand(options);
  }
  test::Outcome DryRun(std::vector<std::string> options = {}) const {
    options.push_back("--dry-run");
    return Convert(std::move(options));
  }

  test::TempFolder folder;
  const std::string book = folder.Path("Book.epub");
};

TEST(DryRun, TellsWhatTheConversionThenWrites) {
  const struct {
    const char* name;
    // What is there before the conversion of the second edition.
    std::function<void(Shelf&)> arrange;
    const char* project_line;
    const char* source_line;  // after the source folder's name
    Effect effect;
  } cases[] = {
      {"a fresh place",
       [](Shelf&) {},
       "Would create the project",
       "Would create the source folder",
       {3, 0, 0}},
      {"an earlier conversion, one page gone, a file of the user's added",
       [](Shelf& t) {
         test::WriteThreePageBook(t.book, "first");
         ASSERT_EQ(t.Convert({"--quiet"}).status, kExitDone);
         fs::remove(t.Native("BookSource/Text/m.xhtml"));
         test::WriteFile(t.Path("BookSource/Text/notes.txt"), "mine");
       },
       "Would replace the project",
       "Would write into the source folder",
       {1, 2, 1}},
      {"a source folder of the user's files only",
       [](Shelf& t) {
         test::WriteFile(t.Path("BookSource/Text/style.css"), "mine");
         test::WriteFile(t.Path("BookSource/Images/cover.jpg"), "mine");
       },
       "Would create the project",
       "Would write into the source folder",
       {3, 0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shelf shelf;
    c.arrange(shelf);
    test::WriteThreePageBook(shelf.book, "second");
    const Files before = shelf.Snapshot();
    const test::Outcome dry = shelf.DryRun();
    EXPECT_EQ(dry.status, kExitDone) << dry.err;
    EXPECT_EQ(dry.err, "");
    const auto& e = c.effect;
    EXPECT_EQ(dry.out,
              std::string(c.project_line) + " \"" + shelf.Path("Book.wfpx") + "\"\n" +
                  c.source_line + " \"" + shelf.Path("BookSource") +
                  platform::WithTrailingSeparator("") + "\": " + std::to_string(e.new_files) +
                  (e.new_files == 1 ? " new file, " : " new files, ") + std::to_string(e.replaced) +
                  " replaced, " + std::to_string(e.left_alone) + " left alone\n" +
                  "Dry run: nothing was written\n");
    EXPECT_EQ(shelf.Snapshot(), before);

    const test::Outcome real = shelf.Convert({"--quiet"});
    ASSERT_EQ(real.status, kExitDone) << real.err;
    EXPECT_EQ(EffectOn("BookSource", before, shelf.Snapshot()), c.effect);
  }
}

// Each way a conversion is refused before it writes: the dry run ends the same, with the same
// words, and neither writes anything.
TEST(DryRun, RefusesAsTheConversionDoesAndWritesNothing) {
  std::unique_ptr<commit::PlaceHold> other_run;
  std::unique_ptr<platform::HeldFile> held;
#ifndef _WIN32
  std::unique_ptr<test::FakeWinePrefix> prefix;
#endif
  const auto convert_first = [](Shelf& t) {
    test::WriteThreePageBook(t.book, "first");
    ASSERT_EQ(t.Convert({"--quiet"}).status, kExitDone);
    test::WriteThreePageBook(t.book, "second");
  };
  const auto book_of = [](Shelf& t, const std::string& items) {
    test::EpubBuilder builder("OEBPS/content.opf",
                              test::PackageXml("<dc:title>T</dc:title>", items));
    builder.Add("OEBPS/a.xhtml", "a");
    builder.Add("OEBPS/A.xhtml", "A");
    builder.Add("OEBPS/aux.xhtml", "aux");
    test::WriteFile(t.book, builder.Bytes());
  };
  const struct {
    const char* name;
    std::function<void(Shelf&)> arrange;
    std::vector<std::string> options;
    const char* words;  // what the refusal says, after the book's name
  } cases[] = {
      {"an empty title", [](Shelf&) {}, {"--title", ""}, "Please enter a title for your ebook."},
      {"a template that is not there",
       [](Shelf&) {},
       {"--template", "NoSuch.wfpx"},
       "The template file \""},
      {"a template that is no project",
       [](Shelf& t) { test::WriteFile(t.Path("Bad.wfpx"), "not a zip"); },
       {"--template", "Bad.wfpx"},
       "Fatal Error: Error: this project file is invalid (error: 0A)"},
      {"a name Windows cannot hold",
       [&](Shelf& t) { book_of(t, test::Item("x", "aux.xhtml")); },
       {},
       "aux.xhtml"},
      {"two names that are one on Windows",
       [&](Shelf& t) { book_of(t, test::Item("x", "a.xhtml") + test::Item("y", "A.xhtml")); },
       {},
       "A.xhtml"},
      {"a file where the source folder goes",
       [](Shelf& t) {
         test::WriteThreePageBook(t.book, "second");
         test::WriteFile(t.Path("BookSource"), "a file");
       },
       {},
       "Cannot create the output folder"},
      {"a file where a folder of the pages goes",
       [&](Shelf& t) {
         convert_first(t);
         fs::remove_all(t.Native("BookSource/Text"));
         test::WriteFile(t.Path("BookSource/Text"), "a file");
       },
       {},
       "Cannot create the output folder"},
      {"a folder where a page goes",
       [&](Shelf& t) {
         convert_first(t);
         fs::remove(t.Native("BookSource/z.xhtml"));
         fs::create_directory(t.Native("BookSource/z.xhtml"));
       },
       {},
       "Cannot create file"},
      {"a folder where the project goes",
       [](Shelf& t) {
         test::WriteThreePageBook(t.book, "second");
         fs::create_directory(t.Native("Book.wfpx"));
       },
       {},
       "Cannot create file"},
      {"a page that another program holds",
       [&](Shelf& t) {
         convert_first(t);
         held = platform::HeldFile::Open(t.Path("BookSource/Text/a.xhtml"));
       },
       {},
       "Cannot create file"},
      {"another conversion writing to the project",
       [&](Shelf& t) {
         convert_first(t);
         other_run = std::make_unique<commit::PlaceHold>("Other.epub", t.Path("OtherSource"),
                                                         t.Path("Book.wfpx"));
       },
       {},
       "Another conversion is writing to"},
#ifndef _WIN32
      {"a place that no drive of Weftpress leads to",
       [&](Shelf& t) {
         test::WriteThreePageBook(t.book, "second");
         // Drive C: alone, which does not lead to the temporary folders.
         prefix = std::make_unique<test::FakeWinePrefix>();
         fs::create_directories(prefix->Path("dosdevices"));
         fs::create_directory_symlink(prefix->Path("drive_c"), prefix->Path("dosdevices/c:"));
       },
       {},
       "Weftpress"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shelf shelf;
    test::WriteThreePageBook(shelf.book, "second");
    c.arrange(shelf);
    std::vector<std::string> options;
    for (const std::string& option : c.options) {
      options.push_back(option.ends_with(".wfpx") ? shelf.Path(option) : option);
    }
    const Files before = shelf.Snapshot();
    const test::Outcome dry = shelf.DryRun(options);
    EXPECT_EQ(dry.status, kExitFailure);
    EXPECT_EQ(dry.out, "");
    EXPECT_TRUE(dry.err.starts_with("lintwick-cli: " + shelf.book + ": ")) << dry.err;
    EXPECT_NE(dry.err.find(c.words), std::string::npos) << dry.err;
    EXPECT_EQ(shelf.Snapshot(), before);

    const test::Outcome real = shelf.Convert(options);
    EXPECT_EQ(real.status, dry.status);
    EXPECT_EQ(real.err, dry.err);
    EXPECT_EQ(shelf.Snapshot(), before);
    other_run.reset();
    held.reset();
#ifndef _WIN32
    prefix.reset();
#endif
  }
}

// What an interrupted conversion left is told as what the conversion would do with it first,
// and left as it is.
TEST(DryRun, TellsWhatItWouldDoWithAnInterruptedRunsFilesAndLeavesThem) {
  const struct {
    const char* name;
    std::function<void(Shelf&)> arrange;
    const char* would;  // the notice, each "%" the shelf's folder
    const char* did;
  } cases[] = {
      {"a temporary of an ended run",
       [](Shelf& t) { test::WriteFile(t.Path("BookSource/Text/a.xhtml.lwtmp-999999999-4"), "x"); },
       "The temporary files of an interrupted conversion would be removed from \"%BookSource\" "
       "first",
       "The temporary files of an interrupted conversion were removed from \"%BookSource\""},
      {"a commit that gave every name",
       [](Shelf& t) {
         commit::Journal journal;
         journal.subject = t.Path("Old.epub");
         journal.token = "999999999-5";
         journal.places = {t.Path("BookSource"), t.Path("Book.wfpx")};
         journal.changes = {{commit::Change::Kind::kNewFile, t.Path("BookSource/old.xhtml")}};
         test::WriteFile(t.Path("BookSource/old.xhtml"), "given its name");
         commit::WriteJournal(journal);
       },
       "An interrupted conversion of \"%Old.epub\" would be completed first",
       "An interrupted conversion of \"%Old.epub\" was completed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shelf shelf;
    test::WriteThreePageBook(shelf.book, "second");
    c.arrange(shelf);
    const auto notice = [&](std::string text) {
      const std::size_t at = text.find('%');
      return "lintwick-cli: " + shelf.book + ": " + text.replace(at, 1, shelf.Path("")) + "\n";
    };
    const Files before = shelf.Snapshot();
    const test::Outcome dry = shelf.DryRun({"--quiet"});
    EXPECT_EQ(dry.status, kExitDone);
    EXPECT_EQ(dry.err, notice(c.would));
    EXPECT_EQ(shelf.Snapshot(), before);
    const test::Outcome real = shelf.Convert({"--quiet"});
    EXPECT_EQ(real.status, kExitDone);
    EXPECT_EQ(real.err, notice(c.did));
  }
}

}  // namespace
}  // namespace lintwick::cli
