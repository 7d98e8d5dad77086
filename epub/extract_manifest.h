// Step 2, first half: every file of the book's manifest written below the source folder.
#pragma once

#include <string>

#include "epub/book.h"
#include "epub/progress.h"

namespace lintwick::epub {

// Writes each manifest item of the opened `book` to the source folder, which mirrors the
// book's content root. Each file appears complete or not at all: its data goes to a file that is
// made visible under its name only when the entry has been read through. An item whose target
// would lie outside the source folder is passed over. Throws std::runtime_error with the message
// to show; files written before a failure stay.
void ExtractManifestFiles(const Book& book, const std::string& source_folder,
                          ProgressIndicator& progress);

}  // namespace lintwick::epub
