#include "cli/book_list.h"

#include <algorithm>

#include "cli/arguments.h"
#include "cli/messages.h"
#include "platform/file_system_path.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/unicode.h"

namespace lintwick::cli {

namespace {

bool HasEpubExtension(const std::string& name) {
  return name.size() > 5 &&
         platform::AsciiEqualIgnoreCase(std::string_view(name).substr(name.size() - 5), ".epub");
}

// Adds the books below `folder` (a full path). Links to folders are not followed, so that a
// link cannot lead the walk round in a circle; a link to a book counts as the book.
void AddBooksBelow(const std::string& folder, std::vector<std::string>& books) {
  for (const platform::FolderEntry& entry : platform::FolderEntries(folder)) {
    const std::string path = platform::WithTrailingSeparator(folder) + entry.name;
    if (entry.kind == platform::NameKind::kFolder) {
      AddBooksBelow(path, books);
    } else if (HasEpubExtension(entry.name) && platform::FileExists(path)) {
      books.push_back(path);
    }
  }
}

}  // namespace

bool IsFolder(const std::string& given) {
  return platform::FolderExists(given);
}

std::vector<std::string> ListBooks(const std::vector<std::string>& given, bool recursive) {
  std::vector<std::string> books;
  for (const std::string& name : given) {
    const std::string path = platform::FullPath(name);
    if (!platform::FolderExists(path)) {
      books.push_back(path);
      continue;
    }
    if (!recursive) throw UsageError(messages::FolderNeedsRecursive(name));
    std::vector<std::string> below;
    AddBooksBelow(path, below);
    if (below.empty()) throw UsageError(messages::NoBooksIn(name));
    std::sort(below.begin(), below.end());
    books.insert(books.end(), below.begin(), below.end());
  }
  return books;
}

}  // namespace lintwick::cli
