// Step 2, first half: every file of the book's manifest written below the source folder, whole
// or not at all.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "epub/book.h"
#include "epub/progress.h"
#include "platform/platform.h"

namespace lintwick::epub {

// The files of one extraction, written in full but not yet in place of the files they replace.
// Destroyed without Commit, it takes everything back: the files it created and the folders it
// made are removed, the files it would have replaced stay as they were.
class ExtractedFiles {
 public:
  ExtractedFiles() = default;
  ExtractedFiles(ExtractedFiles&&) noexcept;
  ExtractedFiles& operator=(ExtractedFiles&&) noexcept;
  ~ExtractedFiles();

  // Puts every file in place, replacing the earlier ones. Throws std::runtime_error with the
  // message to show when one cannot be put in place; the files already in place then stay.
  void Commit();

 private:
  friend ExtractedFiles StageManifestFiles(const Book&, const std::string&, ProgressIndicator&);
  void TakeBack();

  // Files that were not there: written in place, removed to take them back. Their paths one
  // after another, each ended by a NUL: a book of many files makes many, which this keeps small.
  std::string created_files_;
  // Files that replace earlier ones, waiting beside them, with their target paths.
  std::vector<std::unique_ptr<platform::PendingFile>> replacements_;
  std::vector<std::string> replaced_targets_;
  // Outermost first, in the order they were made.
  std::vector<std::string> created_folders_;
};

// Checks, before anything is written, what the extraction can know in advance: a source folder
// is named and is no file, the package document has a manifest, and every item names an entry
// of the book (or is passed over by the href rules). Throws std::runtime_error with the message
// to show; a missing item's error is a platform::DetailedError that names it.
void CheckManifestFiles(const Book& book, const std::string& source_folder);

// Checks as above, then writes each manifest item of the opened `book` to the source folder,
// which mirrors the book's content root, and returns the written files for the caller to put in
// place once the rest of its work has succeeded. An item whose target would lie outside the
// source folder is passed over. A failure while writing takes back all that was written and
// throws std::runtime_error with the message to show.
ExtractedFiles StageManifestFiles(const Book& book, const std::string& source_folder,
                                  ProgressIndicator& progress);

// StageManifestFiles and Commit in one call.
void ExtractManifestFiles(const Book& book, const std::string& source_folder,
                          ProgressIndicator& progress);

}  // namespace lintwick::epub
