// The application-data folder off Windows. Weftpress runs under Wine there, so its preferences
// live in the Wine prefix's roaming folder of the user; without a prefix the XDG configuration
// folder stands in.
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace lintwick::platform {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The folder without trailing "/", ready for a name to be joined with "/"; the root gives "".
std::string JoinableFolder(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

// The name Wine gives the user's folder: $USER, else the account's name.
std::string WineUserName() {
  if (std::string user = Environment("USER"); !user.empty()) return user;
  passwd account = {};
  passwd* found = nullptr;
  std::array<char, 4096> buffer{};
  if (getpwuid_r(getuid(), &account, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    return "";
  return found->pw_name == nullptr ? "" : found->pw_name;
}

// The Wine prefix's drive_c/users/<user>/AppData/Roaming, when that folder exists.
std::string WineAppDataFolder(const std::string& home) {
  std::string prefix = Environment("WINEPREFIX");
  if (prefix.empty()) {
    if (home.empty()) return "";
    prefix = JoinableFolder(home) + "/.wine";
  }
  const std::string user = WineUserName();
  if (user.empty()) return "";
  const std::string folder = JoinableFolder(prefix) + "/drive_c/users/" + user + "/AppData/Roaming";
  std::error_code ignored;
  return std::filesystem::is_directory(folder, ignored) ? folder : "";
}

}  // namespace

std::string AppDataFolder() {
  const std::string home = Environment("HOME");
  if (std::string wine = WineAppDataFolder(home); !wine.empty()) return wine;
  // The XDG rules ignore a relative XDG_CONFIG_HOME.
  const std::string config_home = Environment("XDG_CONFIG_HOME");
  if (config_home.starts_with('/')) {
    const std::string folder = JoinableFolder(config_home);
    return folder.empty() ? "/" : folder;
  }
  if (home.empty()) return "";
  return JoinableFolder(home) + "/.config";
}

}  // namespace lintwick::platform
