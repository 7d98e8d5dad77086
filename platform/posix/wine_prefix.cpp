#include "platform/posix/wine_prefix.h"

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

bool IsWindowsPath(std::string_view path) {
  return IsDrivePath(path) || path.starts_with("\\\\");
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

std::string HostPath(std::string_view prefix, std::string_view windows_path) {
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

std::string WindowsForm(std::string_view host_path) {
  if (host_path.empty() || IsWindowsPath(host_path)) return std::string(host_path);
  // Wine's drive Z: is the host's root; a relative path stays relative to the current folder,
  // which the started program inherits.
  std::string form = host_path.starts_with('/') ? "Z:" : "";
  for (const char c : host_path) form += c == '/' ? '\\' : c;
  return form;
}

std::vector<std::string> StartCommand(std::string_view program, std::string_view document) {
  return {"wine", std::string(program), WindowsForm(document)};
}

}  // namespace lintwick::platform::wine
