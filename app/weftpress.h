// Weftpress, the program whose projects Lintwick writes: found through its registry value,
// started on a project, and its maker's web pages opened in the browser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/prompter.h"

namespace lintwick::app {

// The system calls behind finding and starting Weftpress; tests replace them.
class WeftpressSystem {
 public:
  virtual ~WeftpressSystem() = default;
  virtual std::string ReadRegistryString(unsigned root, std::string_view key_path,
                                         std::string_view value_name,
                                         std::string_view default_value) = 0;
  virtual bool FileExistsAtWeftpressPath(std::string_view weftpress_path) = 0;
  virtual std::optional<std::string> WeftpressPath(std::string_view path) = 0;
  virtual void StartProgram(std::string_view program, std::string_view document) = 0;
  virtual void OpenWebPage(std::string_view address) = 0;
};

// The platform layer's calls.
WeftpressSystem& PlatformWeftpressSystem();

// Weftpress's program as the registry names it, a Weftpress path: the "FullPath" value of its
// key in the local machine's 32-bit view; "" when missing. Read anew on every call.
std::string WeftpressProgramPath(WeftpressSystem& system);

// At start: when Weftpress is missing, the "Missing Weftpress" warning, and on Yes the web site.
void CheckWeftpressAtStartup(WeftpressSystem& system, Prompter& prompter);

// "3) Open Project": starts Weftpress on `project`, given as its Weftpress path, the form in
// which the project records its own path. Throws std::runtime_error when Weftpress is missing or
// cannot reach the project.
void OpenProject(WeftpressSystem& system, const std::string& project);

}  // namespace lintwick::app
