// The first half of a conversion: every file of the book's manifest written below the source
// folder, whole or not at all.
#pragma once

#include <functional>
#include <string>

#include "commit/transaction.h"
#include "epub/book.h"
#include "epub/extraction/progress.h"

namespace lintwick::epub {

// The names the files of the source folder may have.
enum class FileNames {
  kNative,   // any this system can hold
  kWindows,  // only those Windows can hold as well: the folder is for Weftpress
};

// Checks, before anything is written, what the extraction can know in advance: a source folder
// is named and is no file, the package document has a manifest, every item names an entry of
// the book (or is passed over by the href rules), and, with FileNames::kWindows or on Windows,
// every item's path is one Windows can hold, and no two items' paths differ only in letter
// case, which would make them one file on Windows. Throws std::runtime_error with the message to
// show; a missing item's error is a platform::DetailedError that names it.
void CheckManifestFiles(const Book& book, const std::string& source_folder,
                        FileNames names = FileNames::kNative);

// What the next run did with what an interrupted one left, to tell the user once.
using Notice = std::function<void(const std::string&)>;

// After the checks above, writes each manifest item of the opened `book`, whole, to where
// `transaction` stages it for the source folder, which mirrors the book's content root; the
// transaction's commit gives the files their names. An item whose target would lie outside
// the source folder is passed over. A file that the commit could not replace is refused before
// anything is written. A failure while writing throws std::runtime_error with the message to
// show; the transaction then removes what was staged. A book of many files whose order of
// writing cannot matter is written on `threads` threads at once (0: one for each core, four at
// most); any other on one.
void StageManifestFiles(const Book& book, const std::string& source_folder,
                        ProgressIndicator& progress, commit::Transaction& transaction,
                        unsigned threads = 0);

// The checks, then the source folder held, StageManifestFiles and the commit in one call: the
// source folder holds either what it held before or every file of the book, whatever happens.
void ExtractManifestFiles(const Book& book, const std::string& source_folder,
                          ProgressIndicator& progress, const Notice& notice = {},
                          unsigned threads = 0);

}  // namespace lintwick::epub
