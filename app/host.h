// Weftpress, the host program: found through its registry value, started on a project, and the
// maker's web pages opened in the browser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/prompter.h"

namespace lintwick::app {

// The system calls behind the host lookup and launch; tests replace them.
class HostSystem {
 public:
  virtual ~HostSystem() = default;
  virtual std::string ReadRegistryString(unsigned root, std::string_view key_path,
                                         std::string_view value_name,
                                         std::string_view default_value) = 0;
  virtual bool HostFileExists(std::string_view path) = 0;
  virtual std::optional<std::string> PathForHost(std::string_view path) = 0;
  virtual void StartProgram(std::string_view program, std::string_view document) = 0;
  virtual void OpenWebPage(std::string_view address) = 0;
};

// The platform layer's calls.
HostSystem& SystemHost();

// The "FullPath" value of Weftpress's key in the local machine's 32-bit view; "" when missing.
// Read anew on every call.
std::string HostPath(HostSystem& system);

// At start: when Weftpress is missing, the "Missing Weftpress" warning, and on Yes the web site.
void CheckHostAtStartup(HostSystem& system, Prompter& prompter);

// "3) Open Project": starts Weftpress on `project`, in the form in which the project records its
// own path. Throws std::runtime_error when Weftpress is missing or cannot reach the project.
void OpenProject(HostSystem& system, const std::string& project);

}  // namespace lintwick::app
