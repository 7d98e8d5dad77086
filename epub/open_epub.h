// Opening a book, the first thing a conversion does: check the EPUB container, read its package
// document, and propose the paths of the conversion.
#pragma once

#include <optional>
#include <string>

#include "epub/book.h"
#include "platform/paths.h"

namespace lintwick::epub {

struct OpenEpubResult {
  // Present only when the package document has a metadata element.
  std::optional<std::string> title;
  std::optional<std::string> author;
  std::string project_path;
  std::string program_path;
  std::string source_folder;
};

// Opens `file_name` (a full path) into `book`. Throws std::runtime_error with the message to
// show; the book keeps what the steps before the failing one changed.
OpenEpubResult OpenEpub(Book& book, const std::string& file_name);

}  // namespace lintwick::epub
