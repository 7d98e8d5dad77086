/*
 * Finds Weftpress through the registry, checks that its program file exists, and starts it on a
 * project or reports it missing. The system calls go through the WeftpressSystem passed in, and
 * PlatformCalls forwards them to the platform layer. At startup a missing program leads to a box,
 * while OpenProject throws; both look the path up afresh, so a Weftpress installed in the meantime
 * is found.
 */
#include "app/weftpress.h"

#include <stdexcept>

#include "app/messages.h"
#include "app/settings.h"
#include "platform/platform.h"
#include "project/messages.h"

namespace lintwick::app {

namespace {

constexpr unsigned kLocalMachine = 3;
constexpr const char* kWeftpressKey = "SOFTWARE\\Ostrand Software\\Weftpress 4";
constexpr const char* kWeftpressValue = "FullPath";

class PlatformCalls : public WeftpressSystem {
 public:
  std::string ReadRegistryString(unsigned root, std::string_view key_path,
                                 std::string_view value_name,
                                 std::string_view default_value) override {
    return platform::ReadRegistryString(root, key_path, value_name, default_value);
  }
  bool FileExistsAtWeftpressPath(std::string_view weftpress_path) override {
    return platform::FileExistsAtWeftpressPath(weftpress_path);
  }
  std::optional<std::string> WeftpressPath(std::string_view path) override {
    return platform::WeftpressPath(path);
  }
  void StartProgram(std::string_view program, std::string_view document) override {
    platform::StartProgram(program, document);
  }
  void OpenWebPage(std::string_view address) override { platform::OpenWebPage(address); }
};

// Weftpress counts as present only when its program path names an existing file.
bool WeftpressPresent(WeftpressSystem& system, const std::string& program) {
  // An empty path, the default for a missing registry value, is settled without asking the file
  // system.
  return !program.empty() && system.FileExistsAtWeftpressPath(program);
}

}  // namespace

WeftpressSystem& PlatformWeftpressSystem() {
  // Created on the first call and kept until the program ends, so the reference may be stored.
  static PlatformCalls calls;
  return calls;
}

std::string WeftpressProgramPath(WeftpressSystem& system) {
  return system.ReadRegistryString(kLocalMachine, kWeftpressKey, kWeftpressValue, "");
}

void CheckWeftpressAtStartup(WeftpressSystem& system, Prompter& prompter) {
  if (WeftpressPresent(system, WeftpressProgramPath(system))) return;
  const MessageBox warning = WarningBox(messages::kMissingWeftpressCaption,
                                        messages::MissingWeftpress(settings::kWebSite));
  // Any other answer just ends the check, and startup goes on without Weftpress.
  if (prompter.Show(warning) == BoxAnswer::kYes) system.OpenWebPage(settings::kWebSite);
}

void OpenProject(WeftpressSystem& system, const std::string& project) {
  const std::string program = WeftpressProgramPath(system);
  if (!WeftpressPresent(system, program)) {
    throw std::runtime_error(messages::WeftpressNotFound(settings::kWebSite));
  }
  // The project's path is converted only after the program is found, so a missing Weftpress is
  // reported ahead of an unreachable project.
  const std::optional<std::string> document = system.WeftpressPath(project);
  if (!document) throw std::runtime_error(project::messages::WeftpressCannotReach(project));
  system.StartProgram(program, *document);
}

}  // namespace lintwick::app
