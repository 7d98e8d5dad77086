// Folders walked and removed, names looked at. A link is taken as itself: removing it removes
// the link, never what it leads to.
#include <filesystem>
#include <fstream>

#include "platform/platform.h"

namespace lintwick::platform {

namespace fs = std::filesystem;

namespace {

NameKind KindOfStatus(const fs::file_status& status) {
  switch (status.type()) {
    // A look that fails gives none, so a name that cannot be examined counts as absent.
    case fs::file_type::not_found:
    case fs::file_type::none:
      return NameKind::kNothing;
    case fs::file_type::directory:
      return NameKind::kFolder;
    case fs::file_type::regular:
      return NameKind::kFile;
    // Links land here too, even one that leads to a folder, since callers pass the status of the
    // link itself.
    default:
      return NameKind::kOther;
  }
}

}  // namespace

NameKind KindOfName(const std::string& path) {
  std::error_code error;
  return KindOfStatus(fs::symlink_status(path, error));
}

std::vector<FolderEntry> FolderEntries(const std::string& path) {
  std::vector<FolderEntry> entries;
  std::error_code error;
  // An error ends the walk: a folder that cannot be opened gives an empty list, a failed step the
  // entries read before it.
  for (fs::directory_iterator it(path, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    std::error_code ignored;
    entries.push_back({it->path().filename().string(), KindOfStatus(it->symlink_status(ignored))});
  }
  return entries;
}

int RemoveTree(const std::string& path) {
  std::error_code error;
  // A path that does not exist is no error here and gives 0.
  fs::remove_all(path, error);
  return error.value();
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

std::optional<std::string> ReadSmallFile(const std::string& path, std::uint64_t max_size) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  // Checked before the buffer is allocated, so max_size bounds the memory taken; a file of exactly
  // that size still passes.
  if (error || size > max_size) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // A file that shrank since its size was taken fails this read and gives nothing.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  return bytes;
}

}  // namespace lintwick::platform
