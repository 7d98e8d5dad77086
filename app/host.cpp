/*
 * Finds Weftpress through the registry, warns at startup when its path names no existing file, and
 * starts it on a project. The system calls go through the HostSystem passed in, and PlatformHost
 * forwards them to the platform layer. A missing program only brings a warning at startup, while
 * opening a project throws and leaves the message to the caller.
 */
#include "app/host.h"

#include <stdexcept>

#include "app/messages.h"
#include "app/settings.h"
#include "platform/platform.h"
#include "project/messages.h"

namespace lintwick::app {

namespace {

constexpr unsigned kLocalMachine = 3;
constexpr const char* kHostKey = "SOFTWARE\\Ostrand Software\\Weftpress 4";
constexpr const char* kHostValue = "FullPath";

class PlatformHost : public HostSystem {
 public:
  std::string ReadRegistryString(unsigned root, std::string_view key_path,
                                 std::string_view value_name,
                                 std::string_view default_value) override {
    return platform::ReadRegistryString(root, key_path, value_name, default_value);
  }
  bool HostFileExists(std::string_view path) override { return platform::HostFileExists(path); }
  std::optional<std::string> PathForHost(std::string_view path) override {
    return platform::PathForHost(path);
  }
  void StartProgram(std::string_view program, std::string_view document) override {
    platform::StartProgram(program, document);
  }
  void OpenWebPage(std::string_view address) override { platform::OpenWebPage(address); }
};

// The host counts as present only when its path names an existing file.
bool HostPresent(HostSystem& system, const std::string& path) {
  return !path.empty() && system.HostFileExists(path);
}

}  // namespace

HostSystem& SystemHost() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static PlatformHost host;
  return host;
}

std::string HostPath(HostSystem& system) {
  // The empty default turns a missing value into an empty path, which HostPresent rejects without
  // looking for a file.
  return system.ReadRegistryString(kLocalMachine, kHostKey, kHostValue, "");
}

void CheckHostAtStartup(HostSystem& system, Prompter& prompter) {
  if (HostPresent(system, HostPath(system))) return;
  const MessageBox warning =
      WarningBox(messages::kMissingHostCaption, messages::MissingHost(settings::kWebSite));
  if (prompter.Show(warning) == BoxAnswer::kYes) system.OpenWebPage(settings::kWebSite);
}

void OpenProject(HostSystem& system, const std::string& project) {
  // Read once, so that the path checked is also the path started.
  const std::string host = HostPath(system);
  if (!HostPresent(system, host)) {
    throw std::runtime_error(messages::HostNotFound(settings::kWebSite));
  }
  // The project's path is translated before anything starts; no result means an error and no
  // launch.
  const std::optional<std::string> document = system.PathForHost(project);
  if (!document) throw std::runtime_error(project::messages::HostCannotReach(project));
  system.StartProgram(host, *document);
}

}  // namespace lintwick::app
