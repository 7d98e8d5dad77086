#include "epub/extract_manifest.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "archive/QFichMag.h"
#include "epub/epub_archive.h"
#include "epub/folder_chain.h"
#include "epub/independent_targets.h"
#include "epub/messages.h"
#include "epub/ordered_jobs.h"
#include "epub/package_lookup.h"
#include "platform/detailed_error.h"
#include "platform/format_message.h"
#include "platform/paths.h"

namespace lintwick::epub {

using platform::FormatMessage;

namespace {

// The item's relative name with the separators of this system.
std::string NativeRelativePath(std::string relative_name) {
  if (platform::kNativePathStyle == platform::PathStyle::kWindows) {
    archive::ReplaceAll(relative_name, "/", "\\");
  } else {
    archive::ReplaceAll(relative_name, "\\", "/");
  }
  return relative_name;
}

// Where an item goes, or "" for an item passed over: a name that climbs out of the source
// folder, or that the file system would cut short. Normalised, so that no folder is made for a
// ".." that the path climbs back out of.
std::string TargetPath(const ManifestItem& item, const std::string& folder) {
  const std::string relative_path = NativeRelativePath(item.relative_name);
  const std::string target_path = folder + relative_path;
  if (relative_path.find('\0') != std::string::npos || !platform::IsBelow(target_path, folder)) {
    return "";
  }
  return platform::CollapsedPath(target_path);
}

[[noreturn]] void ThrowMissingItem(const Book& book, const ManifestItem& item) {
  const std::string id = item.element == nullptr ? "" : xml::AttributeValue(*item.element, "id");
  throw platform::DetailedError(
      messages::kEntryNotFound,
      FormatMessage(messages::kMissingItemCause,
                    {id, item.href, PackageFolder(book.package_path) + item.href}));
}

// Books of fewer files than this are written on one thread: starting another costs more than it
// would save.
constexpr std::size_t kFilesForMoreThreads = 64;
// More threads than this only queue up on the file system's locks.
constexpr unsigned kMostWritingThreads = 4;

// How many threads write the files: several only when the order of writing cannot matter.
unsigned WritingThreads(std::size_t files, IndependentTargets& targets) {
  if (files < kFilesForMoreThreads || !targets.AreIndependent()) return 1;
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMostWritingThreads);
}

}  // namespace

ExtractedFiles::ExtractedFiles(ExtractedFiles&&) noexcept = default;

ExtractedFiles& ExtractedFiles::operator=(ExtractedFiles&& other) noexcept {
  if (this != &other) {
    TakeBack();
    created_files_ = std::move(other.created_files_);
    replacements_ = std::move(other.replacements_);
    replaced_targets_ = std::move(other.replaced_targets_);
    created_folders_ = std::move(other.created_folders_);
  }
  return *this;
}

ExtractedFiles::~ExtractedFiles() {
  TakeBack();
}

void ExtractedFiles::TakeBack() {
  // The files first: a folder goes only once it is empty again.
  replacements_.clear();
  for (std::size_t start = 0; start < created_files_.size();) {
    const std::size_t end = created_files_.find('\0', start);
    platform::RemoveFile(created_files_.substr(start, end - start));
    start = end + 1;
  }
  for (auto it = created_folders_.rbegin(); it != created_folders_.rend(); ++it) {
    platform::RemoveEmptyFolder(*it);
  }
  created_files_.clear();
  replaced_targets_.clear();
  created_folders_.clear();
}

void ExtractedFiles::Commit() {
  for (std::size_t i = 0; i < replacements_.size(); ++i) {
    try {
      replacements_[i]->Commit();
    } catch (const platform::OsError& error) {
      throw std::runtime_error(
          FormatMessage(messages::kCannotCreateFile, {replaced_targets_[i], error.what()}));
    }
  }
  // Everything is in place: nothing is to be taken back any more.
  created_files_.clear();
  replacements_.clear();
  replaced_targets_.clear();
  created_folders_.clear();
}

void CheckManifestFiles(const Book& book, const std::string& source_folder) {
  if (source_folder.empty()) throw std::runtime_error(messages::kEmptySourceFolder);
  const xml::Element* root = book.package_document.RootElement();
  const xml::Element* manifest =
      root == nullptr ? nullptr : PackageChild(*root, "manifest", "manifest", kOpfNamespace);
  if (manifest == nullptr) throw std::runtime_error(messages::kManifestMissing);
  const std::string folder = platform::WithTrailingSeparator(source_folder);
  const ManifestItem* first_written = nullptr;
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
    if (TargetPath(item, folder).empty()) continue;
    if (book.encryption.Of(item.entry_name) == Protection::kEncrypted) {
      throw std::runtime_error(platform::FormatMessage(messages::kProtectedBook, {item.href}));
    }
    if (first_written == nullptr) first_written = &item;
  }
  // A file where the source folder should be: the first item would find no folder to go to.
  const std::string folder_name = platform::WithoutTrailingSeparator(folder);
  if (first_written != nullptr && platform::PathExists(folder_name) &&
      !platform::FolderExists(folder_name)) {
    throw std::runtime_error(FormatMessage(
        messages::kCannotCreateFolder, {folder, NativeRelativePath(first_written->relative_name)}));
  }
}

ExtractedFiles StageManifestFiles(const Book& book, const std::string& source_folder,
                                  ProgressIndicator& progress) {
  CheckManifestFiles(book, source_folder);
  ExtractedFiles extracted;
  const std::size_t count = book.manifest.items.size();
  if (count == 0) return extracted;
  progress.SetMaximum(static_cast<int>(count - 1));

  const std::string folder = platform::WithTrailingSeparator(source_folder);
  // The items to write, each with the path it goes to.
  struct Planned {
    std::size_t item;
    std::string target;
  };
  std::vector<Planned> to_write;
  IndependentTargets targets;
  const std::string collapsed_folder =
      platform::WithTrailingSeparator(platform::CollapsedPath(folder));
  for (std::size_t i = 0; i < count; ++i) {
    const ManifestItem& item = book.manifest.items[i];
    if (item.kind != ManifestItem::Kind::kEntry) continue;
    std::string target_path = TargetPath(item, folder);
    if (target_path.empty()) continue;
    targets.Add(target_path, collapsed_folder);
    to_write.push_back({i, std::move(target_path)});
  }

  // Each written file: either new, in place, or a replacement waiting beside its file.
  std::vector<char> created(to_write.size(), 0);
  std::vector<std::unique_ptr<platform::PendingFile>> replacements(to_write.size());
  const unsigned threads = WritingThreads(to_write.size(), targets);
  std::vector<std::unique_ptr<EntryReader>> readers(threads);
  FolderChain folders;
  std::mutex folders_mutex;

  const auto write = [&](std::size_t job, unsigned thread) {
    const ManifestItem& item = book.manifest.items[to_write[job].item];
    const std::string& target_path = to_write[job].target;
    const std::string target_folder = platform::FolderPart(target_path);
    bool folder_present = false;
    {
      const std::lock_guard lock(folders_mutex);
      const std::vector<std::string> made = folders.MakePresent(target_folder);
      extracted.created_folders_.insert(extracted.created_folders_.end(), made.begin(), made.end());
      folder_present = folders.IsPresent(target_folder);
    }
    if (!folder_present) {
      throw std::runtime_error(FormatMessage(
          messages::kCannotCreateFolder, {target_folder, NativeRelativePath(item.relative_name)}));
    }
    std::unique_ptr<platform::PendingFile> file;
    try {
      file = platform::PendingFile::Create(target_path);
    } catch (const platform::OsError& error) {
      throw std::runtime_error(
          FormatMessage(messages::kCannotCreateFile, {target_path, error.what()}));
    }
    try {
      const std::optional<Deobfuscation> deobfuscation =
          book.encryption.DeobfuscationOf(item.entry_name);
      const Deobfuscation* key = deobfuscation ? &*deobfuscation : nullptr;
      if (thread == 0) {
        book.epub_archive.ReadInto(item.entry_name, *file, key);
      } else {
        if (!readers[thread]) readers[thread] = std::make_unique<EntryReader>(book.epub_archive);
        readers[thread]->ReadInto(item.entry_name, *file, key);
      }
    } catch (const platform::OsError& error) {  // the disk full, for one
      throw std::runtime_error(
          FormatMessage(messages::kCannotCreateFile, {target_path, error.what()}));
    }
    // A new file stays where it is written and is only remembered; a replacement waits beside
    // its file, which stays as it was until Commit.
    try {
      if (file->ReplacesAFile()) {
        file->Finish();
        replacements[job] = std::move(file);
      } else {
        file->Commit();
        created[job] = 1;
      }
    } catch (const platform::OsError& error) {
      throw std::runtime_error(
          FormatMessage(messages::kCannotCreateFile, {target_path, error.what()}));
    }
  };
  // Whatever was written, in the order of the manifest, so that a failure takes it all back.
  const auto keep_written = [&] {
    std::size_t names_size = 0;
    for (std::size_t job = 0; job < to_write.size(); ++job) {
      if (created[job] != 0) names_size += to_write[job].target.size() + 1;
    }
    extracted.created_files_.reserve(names_size);
    for (std::size_t job = 0; job < to_write.size(); ++job) {
      if (created[job] == 0 && !replacements[job]) continue;
      const std::string& target_path = to_write[job].target;
      if (created[job] != 0) {
        extracted.created_files_ += target_path;
        extracted.created_files_ += '\0';
      } else {
        extracted.replacements_.push_back(std::move(replacements[job]));
        extracted.replaced_targets_.push_back(target_path);
      }
    }
  };
  try {
    RunOrderedJobs(to_write.size(), threads, write, [&](std::size_t job) {
      progress.SetPosition(static_cast<int>(to_write[job].item));
    });
  } catch (...) {
    keep_written();
    throw;
  }
  keep_written();
  return extracted;
}

void ExtractManifestFiles(const Book& book, const std::string& source_folder,
                          ProgressIndicator& progress) {
  StageManifestFiles(book, source_folder, progress).Commit();
}

}  // namespace lintwick::epub
