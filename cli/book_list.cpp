#include "cli/book_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cli/arguments.h"
#include "cli/messages.h"
#include "platform/file_system_path.h"
#include "platform/platform.h"
#include "platform/unicode.h"

namespace lintwick::cli {

namespace {

bool HasEpubExtension(const std::string& name) {
  return name.size() > 5 &&
         platform::AsciiEqualIgnoreCase(std::string_view(name).substr(name.size() - 5), ".epub");
}

// The books below `folder` (a full path), in the order of their paths.
std::vector<std::string> BooksBelow(const std::string& folder) {
  std::vector<std::string> books;
  std::error_code error;
  namespace fs = std::filesystem;
  for (fs::recursive_directory_iterator
           it(platform::PathFromUtf8(folder), fs::directory_options::skip_permission_denied, error),
       end;
       !error && it != end; it.increment(error)) {
    const std::string path = platform::Utf8FromPath(it->path());
    if (HasEpubExtension(path) && platform::FileExists(path)) books.push_back(path);
  }
  std::sort(books.begin(), books.end());
  return books;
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
    std::vector<std::string> below = BooksBelow(path);
    if (below.empty()) throw UsageError(messages::NoBooksIn(name));
    books.insert(books.end(), below.begin(), below.end());
  }
  return books;
}

}  // namespace lintwick::cli
