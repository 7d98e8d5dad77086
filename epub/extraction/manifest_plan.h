// What an extraction would do to the source folder, worked out without writing anything.
#pragma once

#include <cstddef>
#include <string>

#include "epub/book.h"

namespace lintwick::epub {

struct SourceFolderPlan {
  bool folder_exists = false;
  std::size_t new_files = 0;
  std::size_t replaced_files = 0;
  // Files there now that no item writes: the extraction keeps them as they are.
  std::size_t files_left_alone = 0;
};

// After CheckManifestFiles: what StageManifestFiles and the commit would do with the source
// folder, one count for each file however many items name it. Throws std::runtime_error with
// the message the extraction would give for what it would meet before its first write: a file
// at an item's path that cannot be replaced, or something that is no folder where one of an
// item's folders must be.
SourceFolderPlan PlanManifestFiles(const Book& book, const std::string& source_folder);

}  // namespace lintwick::epub
