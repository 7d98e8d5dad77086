// A fake Wine prefix in a temporary folder, named by WINEPREFIX for the life of one test.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/temp_folder.h"

namespace lintwick::test {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* saved = std::getenv(name)) saved_ = saved;
    Set(value);
  }
  ~ScopedEnvironment() { Set(saved_); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

  const char* name_;
  std::optional<std::string> saved_;
};

class FakeWinePrefix {
 public:
  FakeWinePrefix() : environment_("WINEPREFIX", folder_.path().string()) {}

  std::string Path(const std::string& relative) const { return folder_.Path(relative); }
  std::string root() const { return folder_.path().string(); }

  // system.reg with its header; `arch` is "win64", "win32" or "" for no arch line.
  void WriteSystemRegistry(const std::string& arch, const std::string& keys) const {
    std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";
    if (!arch.empty()) text += "#arch=" + arch + "\n";
    WriteFile(Path("system.reg"), text + "\n" + keys);
  }
  void WriteUserRegistry(const std::string& keys) const {
    WriteFile(Path("user.reg"),
              "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
              "\n#arch=win64\n\n" +
                  keys);
  }

 private:
  TempFolder folder_;
  ScopedEnvironment environment_;
};

}  // namespace lintwick::test
