#include "cli/book_list.h"

#include <algorithm>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "platform/file_system_path.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/unicode.h"

namespace lintwick::cli {

namespace {

bool HasExtension(const std::string& name, std::string_view extension) {
  return name.size() > extension.size() &&
         platform::AsciiEqualIgnoreCase(
             std::string_view(name).substr(name.size() - extension.size()), extension);
}

// Adds the files below `folder` (a full path) whose names end in `extension`. Links to folders
// are not followed, so that a link cannot lead the walk round in a circle; a link to a book
// counts as the book.
void AddFilesBelow(const std::string& folder, std::string_view extension,
                   std::vector<std::string>& books) {
  for (const platform::FolderEntry& entry : platform::FolderEntries(folder)) {
    const std::string path = platform::WithTrailingSeparator(folder) + entry.name;
    if (entry.kind == platform::NameKind::kFolder) {
      AddFilesBelow(path, extension, books);
    } else if (HasExtension(entry.name, extension) && platform::FileExists(path)) {
      books.push_back(path);
    }
  }
}

}  // namespace

const Listed kBooks{kBookExtension, messages::FolderNeedsRecursive, messages::NoBooksIn};
const Listed kProjects{kProjectExtension, messages::FolderOfProjectsNeedsRecursive,
                       messages::NoProjectsIn};

bool IsFolder(const std::string& given) {
  return platform::FolderExists(given);
}

std::vector<std::string> ListFiles(const std::vector<std::string>& given, bool recursive,
                                   const Listed& listed) {
  std::vector<std::string> books;
  for (const std::string& name : given) {
    const std::string path = platform::FullPath(name);
    if (!platform::FolderExists(path)) {
      books.push_back(path);
      continue;
    }
    if (!recursive) throw UsageError(listed.needs_recursive(name));
    std::vector<std::string> below;
    AddFilesBelow(path, listed.extension, below);
    if (below.empty()) throw UsageError(listed.none_below(name));
    std::sort(below.begin(), below.end());
    books.insert(books.end(), below.begin(), below.end());
  }
  return books;
}

}  // namespace lintwick::cli
