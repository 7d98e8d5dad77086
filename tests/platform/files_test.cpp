/*
 * Runs the platform layer's file calls against real files and checks both what a call returns and
 * what is then on disk. Most tests make a temporary folder of their own, build a state in it with
 * WriteFile or the standard filesystem library, and then try the calls. A failure shows as a
 * thrown OsError, as an empty or null result or as an enum value, and the checks pin down which of
 * these a call uses. Holds and locks last as long as their objects, so the inner blocks and
 * reset() decide when a file is free again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/platform.h"
#include "tests/support/temp_folder.h"

namespace lintwick::platform {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

TEST(HeldFile, ExcludesEveryOtherOpenerUntilReleased) {
  TempFolder folder;
  const std::string path = folder.Path("book.epub");
  WriteFile(path, "0123456789");
  auto held = HeldFile::Open(path);
  EXPECT_EQ(held->Size(), 10u);
  char buffer[4];
  // Four bytes from offset 8 of a 10-byte file run past its end. The count comes back as 2, the
  // bytes that were there, and this is not an error.
  EXPECT_EQ(held->ReadAt(8, buffer, 4), 2u);
  EXPECT_TRUE(held->IsSameFile(path));
  // The "./" makes this a different string for the same file, so comparing the two path texts as
  // they stand would fail here.
  EXPECT_TRUE(held->IsSameFile(folder.Path("./book.epub")));
  EXPECT_THROW(HeldFile::Open(path), OsError);
  // The hold ends with its object, so the same Open that threw above now succeeds. The object it
  // returns is not kept and is released at once.
  held.reset();
  EXPECT_NO_THROW(HeldFile::Open(path));
}

TEST(HeldFile, SharingWithReadersAdmitsReadersOnly) {
  TempFolder folder;
  const std::string path = folder.Path("template.wfpx");
  WriteFile(path, "0123456789");
  {
    // Both objects live to the end of the block, so the two refusals below are met while readers
    // share the file: an exclusive open and a replacement are each turned away.
    auto first = HeldFile::Open(path, Sharing::kReaders);
    auto second = HeldFile::Open(path, Sharing::kReaders);
    EXPECT_EQ(second->Size(), 10u);
    EXPECT_THROW(HeldFile::Open(path), OsError);
    EXPECT_THROW(CheckReplaceable(path), OsError);
  }
  {
    // The same rule from the other side: a reader willing to share is still refused while an
    // exclusive holder has the file.
    auto exclusive = HeldFile::Open(path);
    EXPECT_THROW(HeldFile::Open(path, Sharing::kReaders), OsError);
  }
  // An exclusive open needs the file free of holds of both kinds, so this shows that none from the
  // blocks above is left.
  EXPECT_NO_THROW(HeldFile::Open(path));
  EXPECT_EQ(ReadFile(path), "0123456789");
}

TEST(HeldFile, MissingFileAndFolderAreRefused) {
  TempFolder folder;
  EXPECT_THROW(HeldFile::Open(folder.Path("missing")), OsError);
  // The folder exists, so this is a different failure from the missing name above, but it arrives
  // as the same exception type.
  EXPECT_THROW(HeldFile::Open(Utf8FromPath(folder.path())), OsError);
}

// The renames of a commit: a new name never replaces what is there, files or folders; a file
// kept aside comes back whole.
TEST(CommitRenames, ANewNameReplacesNothingAndAFileKeptAsideComesBack) {
  TempFolder folder;
  WriteFile(folder.Path("staged.txt"), "new");
  WriteFile(folder.Path("taken.txt"), "the user's");
  // A plain POSIX rename would silently replace taken.txt, so MoveToNewName must refuse a name in
  // use and leave both files as they were.
  EXPECT_THROW(MoveToNewName(folder.Path("staged.txt"), folder.Path("taken.txt")), OsError);
  std::filesystem::create_directories(PathFromUtf8(folder.Path("staged/sub")));
  std::filesystem::create_directories(PathFromUtf8(folder.Path("taken")));
  // The target folder is left empty on purpose. POSIX rename lets a folder replace an empty
  // folder, so a target with something in it would not show the difference.
  EXPECT_THROW(MoveToNewName(folder.Path("staged"), folder.Path("taken")), OsError);
  EXPECT_EQ(ReadFile(folder.Path("taken.txt")), "the user's");
  EXPECT_TRUE(std::filesystem::is_empty(PathFromUtf8(folder.Path("taken"))));
  // The refused move left the staged folder usable, and with a free name the whole folder moves,
  // its subfolder included.
  MoveToNewName(folder.Path("staged"), folder.Path("free"));
  EXPECT_TRUE(std::filesystem::is_directory(PathFromUtf8(folder.Path("free/sub"))));

  // KeepAside gives the old file a second name, so its contents live on as aside.txt when
  // MoveOverFile puts the staged file in its place. It has to come before the replacement, or
  // there would be nothing to bring back.
  KeepAside(folder.Path("taken.txt"), folder.Path("aside.txt"));
  MoveOverFile(folder.Path("staged.txt"), folder.Path("taken.txt"));
  EXPECT_EQ(ReadFile(folder.Path("taken.txt")), "new");
  // Taking the change back is the same call in the other direction. It moves the file, so the name
  // aside.txt is gone afterwards.
  MoveOverFile(folder.Path("aside.txt"), folder.Path("taken.txt"));
  EXPECT_EQ(ReadFile(folder.Path("taken.txt")), "the user's");
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(folder.Path("aside.txt"))));
}

TEST(CommitRenames, WhatCannotBeReplacedIsFoundBeforehand) {
  TempFolder folder;
  // A name with nothing behind it counts as replaceable, so a caller need not ask first whether
  // the target exists.
  EXPECT_NO_THROW(CheckReplaceable(folder.Path("nothing there")));
  std::filesystem::create_directories(PathFromUtf8(folder.Path("a folder")));
  EXPECT_THROW(CheckReplaceable(folder.Path("a folder")), OsError);
  WriteFile(folder.Path("held.txt"), "x");
  {
    // The object is not used again, but it must live to the end of the block: the refusal depends
    // on it, and the same check passes once it is gone.
    auto held = HeldFile::Open(folder.Path("held.txt"));
    EXPECT_THROW(CheckReplaceable(folder.Path("held.txt")), OsError);
  }
  EXPECT_NO_THROW(CheckReplaceable(folder.Path("held.txt")));
}

TEST(PlaceLock, OneHolderAtATimeAndNothingLeftAfterwards) {
  TempFolder folder;
  const std::string path = folder.Path("Alice.wfpx.lwlock");
  {
    auto first = PlaceLock::TryTake(path);
    ASSERT_NE(first, nullptr);
    // The second attempt returns null at once, without waiting or throwing, even within one
    // thread. A lock owned by the whole process, such as a POSIX fcntl record lock, would let it
    // through.
    EXPECT_EQ(PlaceLock::TryTake(path), nullptr);
  }
  // Releasing the lock also removes its file, and the next TryTake starts again from no file.
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(path)));
  EXPECT_NE(PlaceLock::TryTake(path), nullptr);
}

// Asking changes nothing: no file is made where there is none, a file left by a holder that ended
// is no hold, and the lock can still be taken after the question.
TEST(PlaceLock, IsHeldOnlyWhileAHolderHoldsItAndAskingTakesNothing) {
  TempFolder folder;
  const std::string path = folder.Path("Alice.wfpx.lwlock");
  EXPECT_FALSE(PlaceLock::IsHeld(path));
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(path)));
  {
    auto holder = PlaceLock::TryTake(path);
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(PlaceLock::IsHeld(path));
  }
  EXPECT_FALSE(PlaceLock::IsHeld(path));
  // The empty file plays the part of one left behind, so neither IsHeld nor TryTake may take the
  // mere existence of the file for a hold.
  WriteFile(path, "");
  EXPECT_FALSE(PlaceLock::IsHeld(path));
  EXPECT_NE(PlaceLock::TryTake(path), nullptr);
}

TEST(FolderWatch, TellsAMovedFolderFromAnotherOfTheSameName) {
  TempFolder folder;
  std::filesystem::create_directories(PathFromUtf8(folder.Path("src")));
  const auto watch = FolderWatch::Open(folder.Path("src"));
  EXPECT_TRUE(watch->IsAt(folder.Path("src")));
  std::filesystem::rename(PathFromUtf8(folder.Path("src")), PathFromUtf8(folder.Path("moved")));
  // A new folder now has the old name. The path exists again and reads the same, so IsAt can
  // answer correctly only by comparing the folder it opened with the one the path names now.
  std::filesystem::create_directories(PathFromUtf8(folder.Path("src")));
  EXPECT_FALSE(watch->IsAt(folder.Path("src")));
  EXPECT_TRUE(watch->IsAt(folder.Path("moved")));
}

// Where a watched folder went: found again by its handle, or none once it is deleted.
TEST(FolderWatch, FindsTheFolderWhereverItWentUntilItIsDeleted) {
  TempFolder folder;
  std::filesystem::create_directories(PathFromUtf8(folder.Path("src")));
  const auto watch = FolderWatch::Open(folder.Path("src"));
  std::filesystem::rename(PathFromUtf8(folder.Path("src")), PathFromUtf8(folder.Path("moved")));
  // On each platform a path must come back after the rename. This is asserted, not just expected,
  // because the value is read below.
  const std::optional<std::string> now = watch->CurrentPath();
  ASSERT_TRUE(now.has_value());
#ifndef _WIN32
  // Wine answers with the name the folder had when it was opened, so this is seen on Linux only.
  EXPECT_TRUE(SameFile(*now, folder.Path("moved"))) << *now;
  // Windows keeps a folder open this way from being deleted.
  std::filesystem::remove(PathFromUtf8(folder.Path("moved")));
  EXPECT_EQ(watch->CurrentPath(), std::nullopt);
#endif
}

// The durability calls name what they could not do: a file or folder gone is "not found", told
// apart from other failures; an append lands after what was there.
TEST(Durability, EachCallReportsAMissingNameAndAppendsInPlace) {
  TempFolder folder;
  WriteFile(folder.Path("a.txt"), "journal");
  // The parent folder is missing too, so a call that would create the file itself still has
  // nowhere to put it.
  const std::string missing = folder.Path("gone/b.txt");
  const struct {
    const char* call;
    std::function<void()> run;
  } cases[] = {
      {"WaitForWriteOut",
       [&] {
         // WaitForWriteOut returns its failure instead of throwing it. The case checks that index
         // 1, the second path, is named and then throws the error itself, so that it reaches the
         // same catch as the other calls.
         const auto failure = WaitForWriteOut({folder.Path("a.txt"), missing});
         ASSERT_TRUE(failure.has_value());
         EXPECT_EQ(failure->index, 1u);
         throw failure->error;
       }},
      {"FlushFile", [&] { FlushFile(missing); }},
      {"FlushFolder", [&] { FlushFolder(folder.Path("gone")); }},
      {"AppendDurably", [&] { AppendDurably(missing, "x"); }},
  };
  for (const auto& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.call << " succeeded on a missing name";
    } catch (const OsError& error) {
      EXPECT_TRUE(IsNotFound(error)) << c.call << ": " << error.what();
    }
  }
  EXPECT_EQ(WaitForWriteOut({folder.Path("a.txt")}), std::nullopt);
  EXPECT_NO_THROW(FlushFile(folder.Path("a.txt")));
  EXPECT_NO_THROW(FlushFolder(folder.Path("")));
  // The length is passed because a string built from the bare literal would stop at the zero byte.
  // Nine letters and spaces plus that byte make 10, and with the 7 bytes of "journal" the file
  // holds 17.
  AppendDurably(folder.Path("a.txt"), std::string("take back\0", 10));
  EXPECT_EQ(ReadFile(folder.Path("a.txt")), std::string("journaltake back\0", 17));
  EXPECT_FALSE(IsNotFound(OsError(0)));
}

// Many write-outs are waited for side by side; the file that is missing among them is the one
// named, wherever it stands in the list, and a list without it passes.
TEST(Durability, AWaitForManyFilesNamesTheOneThatIsMissing) {
  TempFolder folder;
  std::vector<std::string> paths;
  for (int i = 0; i < 300; ++i) {
    paths.push_back(folder.Path("f" + std::to_string(i)));
    // The staging object goes out of scope at the end of each pass, so the 300 files are not all
    // kept open together.
    const auto file = StagingFile::Create(paths.back());
    file->Write("page", 4);
    file->Finish();
  }
  EXPECT_EQ(WaitForWriteOut({}), std::nullopt);
  EXPECT_EQ(WaitForWriteOut(paths), std::nullopt);
  // The gap is tried at the first, second, a middle and the last position. The index reported must
  // count from the start of the whole list, however the waiting is divided up.
  for (const std::size_t gone : {0u, 1u, 157u, 299u}) {
    std::vector<std::string> with_gap = paths;
    with_gap[gone] = folder.Path("gone/f");
    const auto failure = WaitForWriteOut(with_gap);
    ASSERT_TRUE(failure.has_value()) << gone;
    EXPECT_EQ(failure->index, gone);
    EXPECT_TRUE(IsNotFound(failure->error)) << failure->error.what();
  }
}

TEST(Folders, CreateReportsWhatHappened) {
  TempFolder folder;
  const std::string path = folder.Path("a");
  EXPECT_FALSE(FolderExists(path));
  EXPECT_EQ(CreateFolder(path), CreateFolderResult::kCreated);
  EXPECT_TRUE(FolderExists(path));
  EXPECT_EQ(CreateFolder(path), CreateFolderResult::kAlreadyExists);
  // The parent folder is missing and is not created along the way. This result comes back as a
  // value, like the other two, and not as an exception.
  EXPECT_EQ(CreateFolder(folder.Path("missing/b")), CreateFolderResult::kFailed);
  // A folder is there under this name, but FileExists answers for files, so it is not enough that
  // the name is taken.
  EXPECT_FALSE(FileExists(path));
  WriteFile(folder.Path("a/f.txt"), "f");
  EXPECT_TRUE(FileExists(folder.Path("a/f.txt")));
  EXPECT_FALSE(FileExists(folder.Path("a/missing.txt")));
}

// What a commit takes back and a clean-up removes: trees walked without following a link.
TEST(FileTree, NamesAreLookedAtAndRemovedAsThemselves) {
  TempFolder folder;
  WriteFile(folder.Path("tree/a.txt"), "a");
  WriteFile(folder.Path("tree/sub/b.txt"), "b");
  std::filesystem::create_directories(PathFromUtf8(folder.Path("tree/empty")));
  WriteFile(folder.Path("kept/c.txt"), "c");
  bool have_links = true;
#ifdef _WIN32
  // Windows makes symbolic links for administrators and developer mode only.
  have_links = false;
#else
  // The link leads out of the tree to a folder with a file in it. If RemoveTree followed it,
  // kept/c.txt would be deleted and the last check of the test would fail.
  std::filesystem::create_directory_symlink(PathFromUtf8(folder.Path("kept")),
                                            PathFromUtf8(folder.Path("tree/link")));
#endif
  EXPECT_EQ(KindOfName(folder.Path("tree")), NameKind::kFolder);
  EXPECT_EQ(KindOfName(folder.Path("tree/a.txt")), NameKind::kFile);
  EXPECT_EQ(KindOfName(folder.Path("tree/missing")), NameKind::kNothing);
  if (have_links) {
    EXPECT_EQ(KindOfName(folder.Path("tree/link")), NameKind::kOther);
  }

  // Folder entries come in no promised order, so they are collected by name. Comparing whole maps
  // also catches an entry too many, such as "." or "..".
  std::map<std::string, NameKind> entries;
  for (const FolderEntry& entry : FolderEntries(folder.Path("tree"))) {
    entries[entry.name] = entry.kind;
  }
  std::map<std::string, NameKind> expected = {
      {"a.txt", NameKind::kFile}, {"sub", NameKind::kFolder}, {"empty", NameKind::kFolder}};
  if (have_links) expected["link"] = NameKind::kOther;
  EXPECT_EQ(entries, expected);
  // A missing folder and a plain file both give an empty list without an error, so an empty list
  // does not prove that the folder exists.
  EXPECT_TRUE(FolderEntries(folder.Path("missing")).empty());
  EXPECT_TRUE(FolderEntries(folder.Path("tree/a.txt")).empty());

  RemoveTree(folder.Path("tree/a.txt"));
  EXPECT_EQ(KindOfName(folder.Path("tree/a.txt")), NameKind::kNothing);
  RemoveTree(folder.Path("tree"));
  // Removing a name that is not there is accepted quietly, so a clean-up can be repeated.
  RemoveTree(folder.Path("nothing there"));
  EXPECT_EQ(KindOfName(folder.Path("tree")), NameKind::kNothing);
  EXPECT_EQ(ReadFile(folder.Path("kept/c.txt")), "c");
}

TEST(FileTree, SameFileAndSmallFiles) {
  TempFolder folder;
  WriteFile(folder.Path("a.txt"), "0123456789");
  WriteFile(folder.Path("b.txt"), "0123456789");
  // After KeepAside both names lead to one file. The other file, b.txt, has the same ten bytes, so
  // a comparison of contents would wrongly call it the same.
  KeepAside(folder.Path("a.txt"), folder.Path("a second name.txt"));
  EXPECT_TRUE(SameFile(folder.Path("a.txt"), folder.Path("a second name.txt")));
  EXPECT_TRUE(SameFile(folder.Path("a.txt"), folder.Path("./a.txt")));
  EXPECT_FALSE(SameFile(folder.Path("a.txt"), folder.Path("b.txt")));
  EXPECT_FALSE(SameFile(folder.Path("a.txt"), folder.Path("missing.txt")));

  // The limit is inclusive: 10 bytes pass a limit of 10. With a limit of 9 the result is nullopt
  // and not the first nine bytes.
  EXPECT_EQ(ReadSmallFile(folder.Path("a.txt"), 10), "0123456789");
  EXPECT_EQ(ReadSmallFile(folder.Path("a.txt"), 9), std::nullopt);
  EXPECT_EQ(ReadSmallFile(folder.Path("missing.txt"), 10), std::nullopt);
  WriteFile(folder.Path("empty.txt"), "");
  // An empty file gives an empty string, which a caller can tell from the nullopt of a missing
  // one.
  EXPECT_EQ(ReadSmallFile(folder.Path("empty.txt"), 10), "");
}

TEST(LocaleCompare, IgnoresCaseButNotAccents) {
  EXPECT_TRUE(EqualIgnoreCase("DC:Title", "dc:title"));
  // The capital and small accented letters differ in their second UTF-8 byte, 89 against A9, so
  // folding ASCII letters alone would not make these equal.
  EXPECT_TRUE(EqualIgnoreCase("\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"));
  EXPECT_FALSE(EqualIgnoreCase("\xC3\xA9t\xC3\xA9", "ete"));
  EXPECT_FALSE(EqualIgnoreCase("title", "titles"));
  // By byte value "B" (0x42) sorts before "a" (0x61), so the result is negative only when case is
  // set aside.
  EXPECT_LT(CompareIgnoreCase("apple", "Banana"), 0);
  EXPECT_EQ(CompareIgnoreCase("ROOTFILE", "rootfile"), 0);
}

}  // namespace
}  // namespace lintwick::platform
