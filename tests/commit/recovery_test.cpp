#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "commit/changes.h"
#include "commit/journal.h"
#include "commit/place_hold.h"
#include "commit/temporary_names.h"
#include "platform/platform.h"
#include "tests/support/shell.h"
#include "tests/support/temp_folder.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace lintwick::commit {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::Snapshot;
using test::TempFolder;
using test::WriteFile;
using Files = std::map<std::string, std::string>;

// The disk as a run leaves it when it is stopped after the journal and the first `applied`
// renames of its commit: a source folder with a replaced file, a new file and a new folder, and
// a project that replaces an earlier one.
class InterruptedCommit {
 public:
  explicit InterruptedCommit(const TempFolder& folder, std::size_t applied) {
    WriteFile(folder.Path("books/AliceSource/a.txt"), "old a");
    WriteFile(folder.Path("books/AliceSource/mine.txt"), "the user's own");
    WriteFile(folder.Path("books/Alice.wfpx"), "old project");
    journal_ = {folder.Path("books/Alice.epub"),
                "999999999-5",
                {folder.Path("books/AliceSource"), folder.Path("books/Alice.wfpx")},
                {{Change::Kind::kNewFolder, folder.Path("books/AliceSource/Text")},
                 {Change::Kind::kReplacedFile, folder.Path("books/AliceSource/a.txt")},
                 {Change::Kind::kNewFile, folder.Path("books/AliceSource/b.txt")},
                 {Change::Kind::kReplacedFile, folder.Path("books/Alice.wfpx")}}};
    WriteFile(TemporaryName(folder.Path("books/AliceSource/Text"), journal_.token) + "/t.txt",
              "new t");
    WriteFile(TemporaryName(folder.Path("books/AliceSource/a.txt"), journal_.token), "new a");
    WriteFile(TemporaryName(folder.Path("books/AliceSource/b.txt"), journal_.token), "new b");
    WriteFile(TemporaryName(folder.Path("books/Alice.wfpx"), journal_.token), "new project");
    WriteJournal(journal_);
    for (const Change& change : journal_.changes) KeepAside(change, journal_.token);
    for (std::size_t i = 0; i < applied; ++i) GiveName(journal_.changes[i], journal_.token);
  }

  // A recovery that decided to take the commit back and was stopped after removing what was
  // staged for the last `removed` changes not yet given their names: with nothing staged left,
  // the disk alone would read as a commit that gave every name.
  void StopTakingBack(std::size_t removed) {
    RecordDecision(journal_, Decision::kTakeBack);
    for (std::size_t i = journal_.changes.size(); i > journal_.changes.size() - removed; --i) {
      RemoveStaged(TemporaryName(journal_.changes[i - 1].target, journal_.token));
    }
  }

 private:
  Journal journal_;
};

const Files kOldState = {{"Alice.wfpx", "old project"},
                         {"AliceSource", "<folder>"},
                         {"AliceSource/a.txt", "old a"},
                         {"AliceSource/mine.txt", "the user's own"}};
const Files kNewState = {{"Alice.wfpx", "new project"},
                         {"AliceSource", "<folder>"},
                         {"AliceSource/Text", "<folder>"},
                         {"AliceSource/Text/t.txt", "new t"},
                         {"AliceSource/a.txt", "new a"},
                         {"AliceSource/b.txt", "new b"},
                         {"AliceSource/mine.txt", "the user's own"}};

// Stopped after each rename of the commit, the next run takes the commit back, or finishes it
// once every rename was done; either way nothing of the stopped run stays.
TEST(Recovery, AStoppedCommitIsTakenBackOrFinishedWhole) {
  for (std::size_t applied = 0; applied <= 4; ++applied) {
    TempFolder folder;
    InterruptedCommit interrupted(folder, applied);
    std::string notice;
    {
      const PlaceHold hold(folder.Path("books/Other.epub"), folder.Path("books/AliceSource/"),
                           folder.Path("books/Alice.wfpx"));
      notice = hold.notice();
    }
    const std::string book = folder.Path("books/Alice.epub");
    if (applied < 4) {
      EXPECT_EQ(Snapshot(folder.path() / "books"), test::NativeKeys(kOldState)) << applied;
      EXPECT_EQ(notice, "An interrupted conversion of \"" + book + "\" was taken back");
    } else {
      EXPECT_EQ(Snapshot(folder.path() / "books"), test::NativeKeys(kNewState)) << applied;
      EXPECT_EQ(notice, "An interrupted conversion of \"" + book + "\" was completed");
    }
  }
}

// A recovery cut short keeps its decision: the next one takes the rest back instead of reading
// the missing staged files as names given, which would finish a mix of both editions.
TEST(Recovery, ATakeBackCutShortIsCarriedOnByTheNextRun) {
  for (std::size_t applied = 0; applied < 4; ++applied) {
    // Only what was not yet given its name is still staged.
    for (std::size_t removed = 0; removed <= 4 - applied; ++removed) {
      TempFolder folder;
      InterruptedCommit interrupted(folder, applied);
      interrupted.StopTakingBack(removed);
      std::string notice;
      {
        const PlaceHold hold(folder.Path("books/Alice.epub"), folder.Path("books/AliceSource"),
                             folder.Path("books/Alice.wfpx"));
        notice = hold.notice();
      }
      EXPECT_EQ(Snapshot(folder.path() / "books"), test::NativeKeys(kOldState))
          << applied << " given, " << removed << " removed";
      EXPECT_EQ(notice, "An interrupted conversion of \"" + folder.Path("books/Alice.epub") +
                            "\" was taken back");
    }
  }
}

#ifndef _WIN32
// A folder whose entries nobody may change for a while: immutable for the superuser, whom
// permissions do not hold back, read-only for anyone else. `cause` is the system's words for
// what a change then meets.
class UnchangeableFolder {
 public:
  explicit UnchangeableFolder(std::string path) : path_(std::move(path)) {
    if (geteuid() == 0) {
      made_ = test::HaveTool("chattr") &&
              std::system(("chattr +i " + test::Quoted(path_) + " 2>/dev/null").c_str()) == 0;
      cause_ = "Operation not permitted";
    } else {
      fs::permissions(path_, fs::perms::owner_write, fs::perm_options::remove);
      made_ = true;
      cause_ = "Permission denied";
    }
  }
  ~UnchangeableFolder() { Undo(); }
  void Undo() {
    if (!made_) return;
    made_ = false;
    if (geteuid() == 0) {
      std::system(("chattr -i " + test::Quoted(path_)).c_str());
    } else {
      fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add);
    }
  }
  bool made() const { return made_; }
  const std::string& cause() const { return cause_; }

 private:
  std::string path_;
  bool made_ = false;
  std::string cause_;
};

// A recovery refused by a folder it may not change says why in the system's words and changes
// nothing it could not finish; once the folder may be changed again, the next run carries the
// same decision out.
TEST(Recovery, ARecoveryRefusedSaysWhyAndTheNextRunCarriesItOut) {
  TempFolder folder;
  InterruptedCommit interrupted(folder, 2);
  const std::string book = folder.Path("books/Alice.epub");
  UnchangeableFolder source(folder.Path("books/AliceSource"));
  if (!source.made()) GTEST_SKIP() << "this file system cannot make a folder immutable";
  try {
    const PlaceHold hold(book, folder.Path("books/AliceSource"), folder.Path("books/Alice.wfpx"));
    ADD_FAILURE() << "the recovery went through";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              "An interrupted conversion of \"" + book +
                  "\" could not be taken back; the next conversion will try again. " +
                  source.cause());
  }
  source.Undo();
  std::string notice;
  {
    const PlaceHold hold(book, folder.Path("books/AliceSource"), folder.Path("books/Alice.wfpx"));
    notice = hold.notice();
  }
  EXPECT_EQ(Snapshot(folder.path() / "books"), test::NativeKeys(kOldState));
  EXPECT_EQ(notice, "An interrupted conversion of \"" + book + "\" was taken back");
}
#endif

// The journal is beside each place: a run into the source folder alone finds it, and puts the
// project back as well.
TEST(Recovery, ARunIntoOnePlaceRecoversTheOtherPlaceOfTheStoppedCommit) {
  TempFolder folder;
  InterruptedCommit interrupted(folder, 2);
  { const PlaceHold hold(folder.Path("books/Alice.epub"), folder.Path("books/AliceSource"), ""); }
  EXPECT_EQ(Snapshot(folder.path() / "books"), test::NativeKeys(kOldState));
}

// Temporaries without a journal: a run stopped before its commit, or this program's earlier
// versions, which left many. They go; what only looks like them, and what a running process
// writes, stay.
TEST(Recovery, TemporariesOfEndedRunsAreRemovedAndNothingElse) {
  TempFolder folder;
  Files kept = {{"Alice.wfpx", "project"},
                {"AliceSource", "<folder>"},
                {"AliceSource/Text", "<folder>"},
                {"AliceSource/Text/ch1.xhtml", "chapter"},
                {"AliceSource/notes.lwtmp-draft", "the user's own"},
                {"Other.wfpx.lwtmp-999999999-1", "another place's"}};
#ifndef _WIN32
  // The system's first process runs as long as the system.
  kept["Alice.wfpx.lwtmp-1-3"] = "a running process's";
#endif
  for (const auto& [name, bytes] : kept) {
    if (bytes != "<folder>") WriteFile(folder.Path("books/" + name), bytes);
  }
  for (const char* name :
       {"AliceSource/Text/ch1.xhtml.lwtmp-999999999-17",
        "AliceSource/Text/ch2.xhtml.lwtmp-999999999-17", "AliceSource/a.css.lwtmp-999999999-4-old",
        "AliceSource/Images.lwtmp-999999999-4/c.png",
        "AliceSource.lwtmp-999999999-2/Text/ch1.xhtml", "Alice.wfpx.lwtmp-999999999-9"}) {
    WriteFile(folder.Path(std::string("books/") + name), "debris");
  }
  WriteFile(folder.Path("books/AliceSource.lwjournal"), "lintwick journal 1\ncut sh");
  std::string notice;
  {
    const PlaceHold hold(folder.Path("books/Alice.epub"), folder.Path("books/AliceSource"),
                         folder.Path("books/Alice.wfpx"));
    notice = hold.notice();
  }
  EXPECT_EQ(Snapshot(folder.path() / "books"), test::NativeKeys(kept));
  EXPECT_EQ(notice, "The temporary files of an interrupted conversion were removed from \"" +
                        folder.Path("books/AliceSource") + "\"");
}

TEST(Recovery, FoldersMadeAboveTheSourceFolderGoWhenTheRunPutsNothingInThem) {
  TempFolder folder;
  { const PlaceHold hold("book.epub", folder.Path("a/b/Source"), ""); }
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
}  // namespace lintwick::commit
