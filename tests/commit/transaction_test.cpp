#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "commit/folder_chain.h"
#include "commit/place_hold.h"
#include "commit/staged_tree.h"
#include "commit/transaction.h"
#include "platform/platform.h"
#include "tests/support/temp_folder.h"

namespace lintwick::commit {
namespace {

namespace fs = std::filesystem;

// What renaming a name that is not there meets: ERROR_FILE_NOT_FOUND, ENOENT.
#ifdef _WIN32
constexpr int kNotFound = 2;
#else
constexpr int kNotFound = ENOENT;
#endif
using test::ReadFile;
using test::Snapshot;
using test::TempFolder;
using test::WriteFile;

// A source folder of earlier files and one of the user's own, and a run that stages new
// versions of the earlier files, a new file and a new folder's file.
class TransactionTest : public ::testing::Test {
 protected:
  TransactionTest() {
    for (const char* name : {"src/a.txt", "src/sub/b.txt", "src/c.txt"}) {
      WriteFile(folder_.Path(name), std::string("old ") + name);
    }
    WriteFile(folder_.Path("src/mine.txt"), "the user's own");
  }

  std::string Source() const { return folder_.Path("src"); }

  // Stages the new versions in `transaction`: the commit's order is the new folder first, then
  // a.txt, sub/b.txt, c.txt and d.txt.
  void Stage(Transaction& transaction) {
    StagedTree tree(transaction, Source());
    for (const char* name :
         {"src/new/n.txt", "src/a.txt", "src/sub/b.txt", "src/c.txt", "src/d.txt"}) {
      const std::string target = folder_.Path(name);
      const std::optional<StagedTree::Target> staged = tree.Plan(target);
      ASSERT_TRUE(staged.has_value()) << name;
      fs::create_directories(fs::path(platform::PathFromUtf8(staged->staged)).parent_path());
      auto file = platform::StagingFile::Create(staged->staged);
      const std::string bytes = std::string("new ") + name;
      file->Write(bytes.data(), bytes.size());
      file->Finish();
      if (staged->own_change) transaction.AddFile(target, staged->replaces);
    }
  }

  TempFolder folder_;
};

TEST_F(TransactionTest, CommitGivesEveryNameAndLeavesNothingElse) {
  {
    const PlaceHold hold("book.epub", Source(), "");
    Transaction transaction(hold);
    Stage(transaction);
    transaction.Commit();
  }
  EXPECT_EQ(Snapshot(folder_.path()), test::NativeKeys({{"src", "<folder>"},
                                                        {"src/a.txt", "new src/a.txt"},
                                                        {"src/c.txt", "new src/c.txt"},
                                                        {"src/d.txt", "new src/d.txt"},
                                                        {"src/mine.txt", "the user's own"},
                                                        {"src/new", "<folder>"},
                                                        {"src/new/n.txt", "new src/new/n.txt"},
                                                        {"src/sub", "<folder>"},
                                                        {"src/sub/b.txt", "new src/sub/b.txt"}}));
}

TEST_F(TransactionTest, AnUncommittedRunLeavesEverythingAsItWas) {
  const auto before = Snapshot(folder_.path());
  {
    const PlaceHold hold("book.epub", Source(), "");
    Transaction transaction(hold);
    Stage(transaction);
  }
  EXPECT_EQ(Snapshot(folder_.path()), before);
}

// A rename that fails during the commit, as the first, a middle and the last of them: every name
// already given is put back, the replaced files from aside, and nothing of the run stays.
TEST_F(TransactionTest, AFailureDuringTheCommitPutsEveryNameBack) {
  const struct {
    const char* what;
    const char* failing;  // the change whose staged data is gone when its turn comes
    const char* target;
  } cases[] = {
      {"the first", "src/new", "src/new"},
      {"a middle one", "src/sub/b.txt", "src/sub/b.txt"},
      {"the last", "src/d.txt", "src/d.txt"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    for (const char* name : {"src/a.txt", "src/sub/b.txt", "src/c.txt"}) {
      WriteFile(folder.Path(name), std::string("old ") + name);
    }
    const std::string source = folder.Path("src");
    const PlaceHold hold("book.epub", source, "");
    Transaction transaction(hold);
    StagedTree tree(transaction, source);
    for (const char* name :
         {"src/new/n.txt", "src/a.txt", "src/sub/b.txt", "src/c.txt", "src/d.txt"}) {
      const std::optional<StagedTree::Target> staged = tree.Plan(folder.Path(name));
      ASSERT_TRUE(staged.has_value());
      fs::create_directories(fs::path(platform::PathFromUtf8(staged->staged)).parent_path());
      auto file = platform::StagingFile::Create(staged->staged);
      file->Write("new", 3);
      file->Finish();
      if (staged->own_change) transaction.AddFile(folder.Path(name), staged->replaces);
    }
    fs::remove_all(platform::PathFromUtf8(transaction.StagedName(folder.Path(c.failing))));
    try {
      transaction.Commit();
      ADD_FAILURE() << c.what << ": the commit went through";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + folder.Path(c.target) +
                                               "\". " + platform::SystemErrorText(kNotFound))
          << c.what;
    }
    EXPECT_EQ(Snapshot(folder.path() / "src"),
              test::NativeKeys({{"a.txt", "old src/a.txt"},
                                {"c.txt", "old src/c.txt"},
                                {"sub", "<folder>"},
                                {"sub/b.txt", "old src/sub/b.txt"}}))
        << c.what;
  }
}

TEST_F(TransactionTest, ASecondRunIntoTheSamePlaceIsRefusedWhileTheFirstHoldsIt) {
  const std::string project = folder_.Path("book.wfpx");
  {
    const PlaceHold first("book.epub", Source(), project);
    try {
      const PlaceHold second("other.epub", folder_.Path("elsewhere"), project);
      ADD_FAILURE() << "two runs held one project";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), "Another conversion is writing to \"" + project +
                                               "\". Try again when it has finished");
    }
    EXPECT_THROW(PlaceHold("other.epub", test::Native(Source() + "/"), ""), std::runtime_error);
  }
  // Released: nothing of the locks stays, and the places can be held again.
  EXPECT_FALSE(fs::exists(platform::PathFromUtf8(project + ".lwlock")));
  EXPECT_FALSE(fs::exists(platform::PathFromUtf8(Source() + ".lwlock")));
  EXPECT_NO_THROW(PlaceHold("other.epub", Source(), project));
}

TEST_F(TransactionTest, ASourceFolderMovedDuringTheRunFailsTheCommit) {
  const PlaceHold hold("book.epub", Source(), "");
  Transaction transaction(hold);
  transaction.WatchFolder(Source());
  Stage(transaction);
  fs::rename(platform::PathFromUtf8(Source()), folder_.path() / "moved");
  fs::create_directory(platform::PathFromUtf8(Source()));
  try {
    transaction.Commit();
    ADD_FAILURE() << "the commit went through";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              "The source folder \"" + Source() + "\" was moved or deleted during the conversion");
  }
  EXPECT_EQ(ReadFile(folder_.Path("moved/a.txt")), "old src/a.txt");
  EXPECT_TRUE(fs::is_empty(platform::PathFromUtf8(Source())));
}

#ifndef _WIN32
// Windows keeps a watched folder from being deleted; elsewhere it may go, or move, at any time.
TEST_F(TransactionTest, ATemporaryLeftInAMovedSourceFolderIsRemovedWhereItWent) {
  {
    const PlaceHold hold("book.epub", Source(), "");
    Transaction transaction(hold);
    transaction.WatchFolder(Source());
    Stage(transaction);
    fs::rename(platform::PathFromUtf8(Source()), folder_.path() / "moved");
    EXPECT_THROW(transaction.Commit(), std::runtime_error);
  }
  EXPECT_EQ(Snapshot(folder_.path()),
            (std::map<std::string, std::string>{{"moved", "<folder>"},
                                                {"moved/a.txt", "old src/a.txt"},
                                                {"moved/c.txt", "old src/c.txt"},
                                                {"moved/mine.txt", "the user's own"},
                                                {"moved/sub", "<folder>"},
                                                {"moved/sub/b.txt", "old src/sub/b.txt"}}));
}

// A source folder that the run creates is staged under a name of its own until the commit:
// that folder deleted, moved or replaced meanwhile fails the run, which leaves nothing behind.
TEST_F(TransactionTest, ANewSourceFolderLostDuringTheRunFailsTheCommitAndLeavesNothing) {
  const struct {
    const char* what;
    std::function<void(const fs::path& staged, const fs::path& elsewhere)> lose;
  } cases[] = {
      {"deleted", [](const fs::path& staged, const fs::path&) { fs::remove_all(staged); }},
      {"moved",
       [](const fs::path& staged, const fs::path& elsewhere) { fs::rename(staged, elsewhere); }},
      {"replaced",
       [](const fs::path& staged, const fs::path&) {
         fs::remove_all(staged);
         fs::create_directories(staged / "x");
       }},
      {"emptied of a file",
       [](const fs::path& staged, const fs::path&) { fs::remove(staged / "x" / "n.txt"); }},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const std::string source = folder.Path("out/fresh");
    {
      const PlaceHold hold("book.epub", source, "");
      Transaction transaction(hold);
      transaction.WatchFolder(source);
      StagedTree tree(transaction, source);
      FolderChain folders;
      for (const char* name : {"out/fresh/x/n.txt", "out/fresh/m.txt"}) {
        const std::optional<StagedTree::Target> staged = tree.Plan(folder.Path(name));
        ASSERT_TRUE(staged.has_value());
        transaction.AddStagedFolders(folders.MakePresent(platform::FolderPart(staged->staged)));
        platform::StagingFile::Create(staged->staged)->Finish();
        transaction.CountStagedFile();
      }
      c.lose(platform::PathFromUtf8(transaction.StagedName(source)), folder.path() / "elsewhere");
      try {
        transaction.Commit();
        ADD_FAILURE() << c.what << ": the commit went through";
      } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The source folder \"" + source + "\" was moved or deleted during the conversion")
            << c.what;
      }
    }
    // A folder under the staged name is the run's, whoever made it; "out", made for the run,
    // goes with the rest.
    EXPECT_TRUE(Snapshot(folder.path()).empty()) << c.what;
  }
}
#endif

}  // namespace
}  // namespace lintwick::commit
