// A fresh folder for one test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/file_system_path.h"
#include "platform/paths.h"

namespace lintwick::test {

// A relative path written with "/" in the separators of this system.
inline std::string Native(std::string_view relative) {
  std::string native(relative);
  for (char& c : native) {
    if (c == '/') c = platform::Separator(platform::kNativePathStyle);
  }
  return native;
}

class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("lintwick-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The UTF-8 path of `relative` below the folder; its "/" become the system's separators.
  std::string Path(const std::string& relative) const {
    return platform::Utf8FromPath(path_ / platform::PathFromUtf8(Native(relative)));
  }

  // Files and folders anywhere below the folder.
  std::size_t FileCount() const {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::recursive_directory_iterator(path_)) {
      ++count;
    }
    return count;
  }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(platform::PathFromUtf8(path).parent_path());
  std::ofstream out(platform::PathFromUtf8(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(platform::PathFromUtf8(path), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Expected snapshots written with "/", as Snapshot gives them with the system's separators.
inline std::map<std::string, std::string> NativeKeys(
    const std::map<std::string, std::string>& files) {
  std::map<std::string, std::string> native;
  for (const auto& [name, bytes] : files) native[Native(name)] = bytes;
  return native;
}

// Every file and folder below `folder` by its path relative to it, with its bytes ("<folder>"
// for a folder): what a test compares before and after an operation that must change nothing.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> snapshot;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string relative =
        platform::Utf8FromPath(std::filesystem::relative(entry.path(), folder));
    snapshot[relative] =
        entry.is_directory() ? "<folder>" : ReadFile(platform::Utf8FromPath(entry.path()));
  }
  return snapshot;
}

}  // namespace lintwick::test
