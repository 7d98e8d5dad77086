#include "platform/posix/wine_prefix.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/platform.h"
#include "platform/unicode.h"

namespace lintwick::platform::wine {

namespace {

namespace fs = std::filesystem;

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "C:", "C:\..." or "C:/...".
bool IsDrivePath(std::string_view path) {
  return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':' &&
         (path.size() == 2 || path[2] == '\\' || path[2] == '/');
}

// The folder that a drive letter leads to in the prefix.
std::optional<fs::path> DriveFolder(std::string_view prefix, char letter) {
  const char lower = AsciiLower(letter);
  std::error_code error;
  fs::path mapped = fs::path(std::string(prefix)) / "dosdevices" / (std::string(1, lower) + ":");
  if (fs::is_directory(mapped, error)) return mapped;
  if (lower == 'c') {
    fs::path drive_c = fs::path(std::string(prefix)) / "drive_c";
    if (fs::is_directory(drive_c, error)) return drive_c;
  }
  // Wine has not set the prefix up yet: it will give it drive Z: for the root.
  if (lower == 'z' && !fs::exists(fs::path(std::string(prefix)) / "dosdevices", error)) {
    return fs::path("/");
  }
  return std::nullopt;
}

// The entry of `folder` that Windows would take for `name`: the exact name, else the first whose
// name differs only in letter case, as Wine looks names up.
std::optional<fs::path> MatchingEntry(const fs::path& folder, const std::string& name) {
  std::error_code error;
  fs::path exact = folder / name;
  if (fs::exists(exact, error)) return exact;
  const std::string wanted = UpperCase(name);
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (UpperCase(it->path().filename().string()) == wanted) return it->path();
  }
  return std::nullopt;
}

// A drive of the prefix by the folder it leads to, as the file system tells folders apart.
struct DriveRoot {
  char letter;  // upper case
  dev_t device;
  ino_t inode;
};

// The prefix's drives that lead to a folder, in the order of their letters. The folder is read
// once: most of the 26 letters have no drive, and asking for each costs more than the listing.
std::vector<DriveRoot> DriveRoots(std::string_view prefix) {
  std::vector<DriveRoot> drives;
  struct stat status = {};
  const std::string devices = std::string(prefix) + "/dosdevices/";
  DIR* listing = ::opendir(devices.c_str());
  if (listing == nullptr) {
    // Wine has not set the prefix up yet: it will give it drive Z: for the root.
    if (stat("/", &status) == 0) drives.push_back({'Z', status.st_dev, status.st_ino});
    return drives;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name.size() != 2 || name[0] < 'a' || name[0] > 'z' || name[1] != ':') continue;
    const std::string drive = devices + std::string(name);
    if (stat(drive.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
      drives.push_back({static_cast<char>(name[0] - 'a' + 'A'), status.st_dev, status.st_ino});
    }
  }
  ::closedir(listing);
  std::sort(drives.begin(), drives.end(),
            [](const DriveRoot& a, const DriveRoot& b) { return a.letter < b.letter; });
  return drives;
}

}  // namespace

std::string PrefixFolder() {
  const char* prefix = std::getenv("WINEPREFIX");
  std::string folder;
  if (prefix != nullptr && *prefix != '\0') {
    folder = prefix;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home == nullptr ? "" : home) + "/.wine";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string LinuxPathOf(std::string_view prefix, std::string_view windows_path) {
  if (!IsDrivePath(windows_path)) return "";
  std::optional<fs::path> current = DriveFolder(prefix, windows_path[0]);
  if (!current) return "";
  const fs::path drive = *current;
  std::size_t at = 2;
  while (at < windows_path.size()) {
    const std::size_t end = windows_path.find_first_of("\\/", at);
    const std::string name(
        windows_path.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    at = end == std::string_view::npos ? windows_path.size() : end + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      // As on Windows, ".." at the drive's root stays there.
      if (*current != drive) current = current->parent_path();
      continue;
    }
    current = MatchingEntry(*current, name);
    if (!current) return "";
  }
  return current->string();
}

bool Reaches(std::string_view prefix, std::string_view windows_path) {
  return IsDrivePath(windows_path) && DriveFolder(prefix, windows_path[0]).has_value();
}

std::optional<std::string> WindowsPathOf(std::string_view prefix, std::string_view linux_path) {
  if (linux_path.empty()) return std::string();
  const std::vector<DriveRoot> drives = DriveRoots(prefix);
  std::error_code error;
  fs::path path = fs::path(std::string(linux_path));
  if (path.is_relative()) path = fs::current_path(error) / path;
  if (error) return std::nullopt;
  // ".." taken back lexically, as Wine does, before any link is followed. A final "/" stays a
  // final "\".
  std::string text = path.lexically_normal().string();
  const bool folder_form = text.size() > 1 && text.back() == '/';
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  // From the whole path up to the root: the first folder that a drive leads to.
  std::string rest;
  for (fs::path folder = text;; folder = folder.parent_path()) {
    struct stat status = {};
    if (stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
      for (const DriveRoot& drive : drives) {
        if (drive.device != status.st_dev || drive.inode != status.st_ino) continue;
        std::string windows = std::string(1, drive.letter) + ":\\" + rest;
        if (folder_form && !rest.empty()) windows += '\\';
        return windows;
      }
    }
    if (!folder.has_filename()) return std::nullopt;
    rest = rest.empty() ? folder.filename().string() : folder.filename().string() + "\\" + rest;
  }
}

std::vector<std::string> StartCommand(std::string_view program, std::string_view document) {
  return {"wine", std::string(program), std::string(document)};
}

}  // namespace lintwick::platform::wine
