/*
 * Write makes the item's folder present, creates its staging file, reads the archive entry into it
 * and finishes it. The threads share the transaction and the folder chain, whose use a mutex
 * guards, while each has a reader slot of its own. Calls running at once must therefore pass
 * different thread numbers, all below the count given to the constructor.
 */
#include "epub/extraction/item_stager.h"

#include <optional>
#include <stdexcept>

#include "commit/messages.h"
#include "epub/messages.h"
#include "epub/zip/epub_archive.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace lintwick::epub {

ItemStager::ItemStager(const Book& book, unsigned threads, commit::Transaction& transaction)
    : book_(book), transaction_(transaction), readers_(threads) {}

// Defined here because the header only declares EntryReader, and destroying the readers needs the
// complete type.
ItemStager::~ItemStager() = default;

bool ItemStager::MakeFolderPresent(const std::string& staged_path) {
  if (staged_path.empty()) return false;
  const std::string folder = platform::FolderPart(staged_path);
  const std::lock_guard lock(folders_mutex_);
  transaction_.AddStagedFolders(folders_.MakePresent(folder));
  return folders_.IsPresent(folder);
}

void ItemStager::Write(const PlannedItem& planned, unsigned thread, char& created) {
  const ManifestItem& item = book_.manifest.items[planned.item];
  if (!MakeFolderPresent(planned.staged.staged)) {
    throw std::runtime_error(messages::CannotCreateFolder(platform::FolderPart(planned.target),
                                                          NativeRelativePath(item.relative_name)));
  }
  try {
    bool existed = false;
    const std::unique_ptr<platform::StagingFile> file =
        platform::StagingFile::Create(planned.staged.staged, &existed);
    if (!existed) created = 1;
    const std::optional<Deobfuscation> deobfuscation =
        book_.encryption.DeobfuscationOf(item.entry_name);
    const Deobfuscation* key = deobfuscation ? &*deobfuscation : nullptr;
    if (thread == 0) {
      book_.epub_archive.ReadInto(item.entry_name, *file, key);
    } else {
      // Made at the thread's first item: with four threads, slots 1 to 3 can fill and slot 0 stays
      // null.
      if (!readers_[thread]) readers_[thread] = std::make_unique<EntryReader>(book_.epub_archive);
      readers_[thread]->ReadInto(item.entry_name, *file, key);
    }
    file->Finish();
    // Comes after Finish, so a file whose reading or finishing threw is not counted.
    if (!existed) transaction_.CountStagedFile();
  } catch (const platform::OsError& error) {  // the disk full, for one
    throw commit::messages::CannotCreateFile(planned.target, error);
  }
}

}  // namespace lintwick::epub
