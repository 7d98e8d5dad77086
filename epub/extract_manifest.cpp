#include "epub/extract_manifest.h"

#include <optional>
#include <stdexcept>

#include "archive/QFichMag.h"
#include "epub/folder_chain.h"
#include "epub/messages.h"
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
  for (const std::string& file : created_files_) platform::RemoveFile(file);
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
  FolderChain folders;
  for (std::size_t i = 0; i < count; ++i) {
    const ManifestItem& item = book.manifest.items[i];
    if (item.kind != ManifestItem::Kind::kEntry) continue;
    const std::string target_path = TargetPath(item, folder);
    if (target_path.empty()) continue;
    const std::string target_folder = platform::FolderPart(target_path);
    const std::vector<std::string> created = folders.MakePresent(target_folder);
    extracted.created_folders_.insert(extracted.created_folders_.end(), created.begin(),
                                      created.end());
    if (!folders.IsPresent(target_folder)) {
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
      book.epub_archive.ReadInto(item.entry_name, *file, deobfuscation ? &*deobfuscation : nullptr);
    } catch (const platform::OsError& error) {  // the disk full, for one
      throw std::runtime_error(
          FormatMessage(messages::kCannotCreateFile, {target_path, error.what()}));
    }
    // A new file stays where it is written and is only remembered by name; a replacement waits
    // beside its file, which stays as it was until Commit.
    const bool replaces = file->ReplacesAFile();
    try {
      if (replaces) {
        file->Finish();
      } else {
        file->Commit();
        extracted.created_files_.push_back(target_path);
      }
    } catch (const platform::OsError& error) {
      throw std::runtime_error(
          FormatMessage(messages::kCannotCreateFile, {target_path, error.what()}));
    }
    if (replaces) {
      extracted.replacements_.push_back(std::move(file));
      extracted.replaced_targets_.push_back(target_path);
    }
    progress.SetPosition(static_cast<int>(i));
  }
  return extracted;
}

void ExtractManifestFiles(const Book& book, const std::string& source_folder,
                          ProgressIndicator& progress) {
  StageManifestFiles(book, source_folder, progress).Commit();
}

}  // namespace lintwick::epub
