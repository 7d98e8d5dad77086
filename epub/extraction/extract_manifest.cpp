#include "epub/extraction/extract_manifest.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>

#include "commit/messages.h"
#include "commit/place_hold.h"
#include "commit/staged_tree.h"
#include "epub/extraction/independent_targets.h"
#include "epub/extraction/item_stager.h"
#include "epub/extraction/ordered_jobs.h"
#include "epub/extraction/target_path.h"
#include "epub/messages.h"
#include "epub/package_lookup.h"
#include "epub/zip/epub_archive.h"
#include "platform/detailed_error.h"
#include "platform/paths.h"
#include "platform/windows_names.h"

namespace lintwick::epub {

namespace {

// Every part of the item's path that Windows would refuse ends the check with its reason.
void CheckWindowsNames(const ManifestItem& item) {
  std::string_view rest = item.relative_name;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('/'), rest.find('\\'));
    const std::string part(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const platform::WindowsNameCheck check = platform::CheckWindowsName(part);
    std::string why;
    switch (check.fault) {
      case platform::WindowsNameFault::kNone:
        continue;
      case platform::WindowsNameFault::kDeviceName:
        why = messages::NamesDevice(part, check.detail);
        break;
      case platform::WindowsNameFault::kForbiddenCharacter:
        why = static_cast<unsigned char>(check.detail[0]) < 0x20
                  ? messages::HoldsControlCharacter(part)
                  : messages::HoldsCharacter(part, check.detail);
        break;
      case platform::WindowsNameFault::kEndsInDot:
        why = messages::EndsInDot(part);
        break;
      case platform::WindowsNameFault::kEndsInSpace:
        why = messages::EndsInSpace(part);
        break;
      case platform::WindowsNameFault::kTooLong:
        why = messages::NameTooLong(part);
        break;
    }
    throw std::runtime_error(messages::NotAWindowsName(item.entry_name, why));
  }
}

// The items checked so far by where Windows would write them: their target paths as Windows
// compares file names, each with the first item that goes there and its exact target path.
using WindowsTargets = std::unordered_map<std::string, std::pair<const ManifestItem*, std::string>>;

// An item whose target differs from an earlier one's only in letter case would overwrite that
// file on Windows, losing it. Items that name the very same file write the same bytes twice and
// pass.
void CheckOneFileEach(const ManifestItem& item, std::string target, WindowsTargets& targets) {
  std::string folded = platform::FileNameUpperCase(target);
  const auto found = targets.find(folded);
  if (found == targets.end()) {
    targets.emplace(std::move(folded), std::pair(&item, std::move(target)));
    return;
  }
  if (found->second.second == target) return;
  throw std::runtime_error(
      messages::OneFileOnWindows(found->second.first->entry_name, item.entry_name));
}

[[noreturn]] void ThrowMissingItem(const Book& book, const ManifestItem& item) {
  const std::string id = item.element == nullptr ? "" : xml::AttributeValue(*item.element, "id");
  throw platform::DetailedError(
      messages::kEntryNotFound,
      messages::MissingItemCause(id, item.href, PackageFolder(book.package_path) + item.href));
}

// Books of fewer files than this are written on one thread: starting another costs more than it
// would save.
constexpr std::size_t kFilesForMoreThreads = 64;
// More threads than this only queue up on the file system's locks.
constexpr unsigned kMostWritingThreads = 4;

// How many threads write the files: several only when the order of writing cannot matter.
unsigned WritingThreads(std::size_t files, IndependentTargets& targets, unsigned asked) {
  if (files < kFilesForMoreThreads || !targets.AreIndependent()) return 1;
  if (asked != 0) return asked;
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMostWritingThreads);
}

}  // namespace

void CheckManifestFiles(const Book& book, const std::string& source_folder, FileNames names) {
  const bool windows_names_only =
      names == FileNames::kWindows || platform::kNativePathStyle == platform::PathStyle::kWindows;
  if (source_folder.empty()) throw std::runtime_error(messages::kEmptySourceFolder);
  const xml::Element* root = book.package_document.RootElement();
  const xml::Element* manifest =
      root == nullptr ? nullptr : PackageChild(*root, "manifest", "manifest", kOpfNamespace);
  if (manifest == nullptr) throw std::runtime_error(messages::kManifestMissing);
  const std::string folder = platform::WithTrailingSeparator(source_folder);
  const ManifestItem* first_written = nullptr;
  WindowsTargets windows_targets;
  for (const ManifestItem& item : book.manifest.items) {
    switch (item.kind) {
      case ManifestItem::Kind::kNotAnItem:
      case ManifestItem::Kind::kRemote:
        continue;
      case ManifestItem::Kind::kMissing:
        if (!book.epub_archive.IsOpen()) throw std::runtime_error(messages::kNotOpenForReading);
        ThrowMissingItem(book, item);
      case ManifestItem::Kind::kEntry:
        break;
    }
    if (!book.epub_archive.IsOpen()) throw std::runtime_error(messages::kNotOpenForReading);
    std::string target = TargetPath(item, folder);
    if (target.empty()) continue;
    if (book.encryption.Of(item.entry_name) == Protection::kEncrypted) {
      throw std::runtime_error(messages::ProtectedBook(item.href));
    }
    if (windows_names_only) {
      CheckWindowsNames(item);
      CheckOneFileEach(item, std::move(target), windows_targets);
    }
    if (first_written == nullptr) first_written = &item;
  }
  // A file where the source folder should be: the first item would find no folder to go to.
  const std::string folder_name = platform::WithoutTrailingSeparator(folder);
  if (first_written != nullptr && platform::PathExists(folder_name) &&
      !platform::FolderExists(folder_name)) {
    throw std::runtime_error(
        messages::CannotCreateFolder(folder, NativeRelativePath(first_written->relative_name)));
  }
}

void StageManifestFiles(const Book& book, const std::string& source_folder,
                        ProgressIndicator& progress, commit::Transaction& transaction,
                        unsigned threads_asked) {
  const std::size_t count = book.manifest.items.size();
  if (count == 0) return;
  progress.SetMaximum(static_cast<int>(count - 1));

  const std::string folder = platform::WithTrailingSeparator(source_folder);
  const std::string collapsed_folder = platform::CollapsedPath(folder);
  transaction.WatchFolder(collapsed_folder);
  // The items to write, each with the path it goes to and where it waits for the commit. What
  // the commit would fail to replace is refused here, before anything is written.
  std::vector<PlannedItem> to_write;
  IndependentTargets targets;
  commit::StagedTree tree(transaction, collapsed_folder);
  for (std::size_t i = 0; i < count; ++i) {
    const ManifestItem& item = book.manifest.items[i];
    if (item.kind != ManifestItem::Kind::kEntry) continue;
    std::string target_path = TargetPath(item, folder);
    if (target_path.empty()) continue;
    std::optional<commit::StagedTree::Target> staged;
    try {
      staged = tree.Plan(target_path);
    } catch (const platform::OsError& error) {
      throw commit::messages::CannotCreateFile(target_path, error);
    }
    targets.Add(target_path, platform::WithTrailingSeparator(collapsed_folder));
    // A file where one of its folders must be is reported when the item's turn comes, so that
    // an earlier item's failure comes first, as the files are written in order.
    to_write.push_back({i, std::move(target_path), staged.value_or(commit::StagedTree::Target{})});
  }

  // Which items were written to a name of their own: a second item naming the same file adds
  // nothing to the commit.
  std::vector<char> written(to_write.size(), 0);
  const unsigned threads = WritingThreads(to_write.size(), targets, threads_asked);
  ItemStager stager(book, threads, transaction);
  const auto write = [&](std::size_t job, unsigned thread) {
    platform::ThrowIfInterrupted();
    stager.Write(to_write[job], thread, written[job]);
  };
  // Whatever was staged beside its target, in the order of the manifest, so that the commit
  // gives the names in that order and a failure takes them all back.
  const auto record_written = [&] {
    for (std::size_t job = 0; job < to_write.size(); ++job) {
      if (written[job] == 0 || !to_write[job].staged.own_change) continue;
      transaction.AddFile(to_write[job].target, to_write[job].staged.replaces);
    }
  };
  try {
    RunOrderedJobs(to_write.size(), threads, write, [&](std::size_t job) {
      progress.SetPosition(static_cast<int>(to_write[job].item));
    });
  } catch (...) {
    record_written();
    // A file that could not be made in a folder deleted meanwhile: the folder's fate is the cause.
    if (platform::InterruptionSignal() == 0) transaction.CheckWatched();
    throw;
  }
  record_written();
}

void ExtractManifestFiles(const Book& book, const std::string& source_folder,
                          ProgressIndicator& progress, const Notice& notice, unsigned threads) {
  CheckManifestFiles(book, source_folder);
  const commit::PlaceHold hold(book.file_name, source_folder, "");
  if (notice && !hold.notice().empty()) notice(hold.notice());
  commit::Transaction transaction(hold);
  StageManifestFiles(book, source_folder, progress, transaction, threads);
  transaction.Commit();
}

}  // namespace lintwick::epub
