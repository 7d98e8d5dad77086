#include "epub/extract_manifest.h"

#include <stdexcept>

#include "archive/QFichMag.h"
#include "epub/folder_chain.h"
#include "platform/format_message.h"
#include "epub/messages.h"
#include "epub/package_lookup.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace lintwick::epub {

namespace {

// The item's relative name with the separators of this system.
std::string NativeRelativePath(std::string relative_name) {
  if (kNativePathStyle == PathStyle::kWindows) {
    ReplaceAll(relative_name, "/", "\\");
  } else {
    ReplaceAll(relative_name, "\\", "/");
  }
  return relative_name;
}

// Removes, innermost first, the folders made for an item that was not written.
void RemoveFolders(const std::vector<std::string>& created) {
  for (auto it = created.rbegin(); it != created.rend(); ++it) platform::RemoveEmptyFolder(*it);
}

void WriteItem(const Book& book, const ManifestItem& item, const std::string& target_path,
               const std::string& relative_path, FolderChain& folders) {
  const std::string target_folder = FolderPart(target_path);
  const std::vector<std::string> created = folders.MakePresent(target_folder);
  if (!folders.IsPresent(target_folder)) {
    RemoveFolders(created);
    throw std::runtime_error(
        FormatMessage(messages::kCannotCreateFolder, {target_folder, relative_path}));
  }
  try {
    std::unique_ptr<platform::PendingFile> file;
    try {
      file = platform::PendingFile::Create(target_path);
    } catch (const platform::OsError& error) {
      throw std::runtime_error(
          FormatMessage(messages::kCannotCreateFile, {target_path, error.what()}));
    }
    book.epub_archive.ReadInto(item.entry_name, *file);
    try {
      file->Commit();
    } catch (const platform::OsError& error) {
      throw std::runtime_error(
          FormatMessage(messages::kCannotCreateFile, {target_path, error.what()}));
    }
  } catch (...) {
    RemoveFolders(created);
    throw;
  }
}

}  // namespace

void ExtractManifestFiles(const Book& book, const std::string& source_folder,
                          ProgressIndicator& progress) {
  if (source_folder.empty()) throw std::runtime_error(messages::kEmptySourceFolder);
  const xml::Element* root = book.package_document.RootElement();
  const xml::Element* manifest =
      root == nullptr ? nullptr : PackageChild(*root, "manifest", "manifest", kOpfNamespace);
  if (manifest == nullptr) throw std::runtime_error(messages::kManifestMissing);

  const std::size_t count = book.manifest.items.size();
  if (count == 0) return;
  progress.SetMaximum(static_cast<int>(count - 1));

  const std::string folder = WithTrailingSeparator(source_folder);
  FolderChain folders;
  for (std::size_t i = 0; i < count; ++i) {
    const ManifestItem& item = book.manifest.items[i];
    switch (item.kind) {
      case ManifestItem::Kind::kNotAnItem:
      case ManifestItem::Kind::kRemote:
        continue;
      case ManifestItem::Kind::kMissing:
        if (!book.epub_archive.IsOpen()) throw std::runtime_error(messages::kNotOpenForReading);
        throw std::runtime_error(messages::kEntryNotFound);
      case ManifestItem::Kind::kEntry:
        break;
    }
    if (!book.epub_archive.IsOpen()) throw std::runtime_error(messages::kNotOpenForReading);
    const std::string relative_path = NativeRelativePath(item.relative_name);
    const std::string target_path = folder + relative_path;
    // A name that climbs out of the source folder, or that the file system would cut short,
    // is passed over like an element that is no item.
    if (relative_path.find('\0') != std::string::npos || !IsBelow(target_path, folder)) continue;
    // Written at its normalised path, so that no folder is made for a ".." that the path
    // climbs back out of.
    WriteItem(book, item, NormalizedPath(target_path), relative_path, folders);
    progress.SetPosition(static_cast<int>(i));
  }
}

}  // namespace lintwick::epub
