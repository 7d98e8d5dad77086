/*
 * Checks which folder AppDataFolder picks from the environment: the user's roaming folder in a
 * Wine prefix if it exists, then the XDG configuration folder, then .config in the home folder,
 * and an empty string when none can be named. A case creates its folders in a temporary place,
 * sets the variables and compares the answer. An Environment object made before the first change
 * puts the old values back when it goes out of scope, so one case does not affect the next.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "tests/support/temp_folder.h"

namespace lintwick::platform {
namespace {

// The variables AppDataFolder reads, set for one case and restored afterwards.
class Environment {
 public:
  // The values are copied because the text getenv points to may change once setenv is called. A
  // variable that was not set stays nullopt, apart from one set to nothing.
  Environment() {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      const char* value = std::getenv(kNames[i]);
      if (value != nullptr) saved_[i] = value;
    }
  }
  // As a destructor this also runs when an ASSERT leaves the test early.
  ~Environment() {
    for (std::size_t i = 0; i < kNames.size(); ++i) Set(kNames[i], saved_[i]);
  }
  // A copy would write the saved values back a second time, at the end of its own life.
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  // An absent value removes the variable, while an empty string sets it to nothing. The table has
  // cases for both, so the two must not be merged.
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  // Set accepts any name, but just the names listed here are saved and restored, so a further
  // variable used by a test has to be added. The array of saved values is matched to this one by
  // index and needs the same size.
  static constexpr std::array<const char*, 4> kNames = {"HOME", "USER", "WINEPREFIX",
                                                        "XDG_CONFIG_HOME"};
  std::array<std::optional<std::string>, 4> saved_;
};

struct AppDataCase {
  const char* what;
  // "@" stands for the test's temporary folder; nullptr leaves the variable unset.
  const char* home;
  const char* user;
  const char* wine_prefix;
  const char* config_home;
  const char* existing_folder;  // below the temporary folder, or nullptr
  const char* expected;
};

// With a root of "/tmp/t", "@/prefix" becomes "/tmp/t/prefix". One "@" is replaced, the first, and
// nullptr turns into the absent value that Set takes for unset.
std::optional<std::string> Expand(const char* value, const std::string& root) {
  if (value == nullptr) return std::nullopt;
  std::string text = value;
  if (const std::size_t at = text.find('@'); at != std::string::npos) text.replace(at, 1, root);
  return text;
}

TEST(AppDataFolder, WinePrefixThenXdgThenHome) {
  // Naming a prefix is not enough: where it holds just another user's folder, or the user's folder
  // without AppData, the answer moves on to XDG. A relative XDG folder is passed over for the home
  // folder, and a trailing slash does not show in the result.
  const AppDataCase cases[] = {
      {"the Wine prefix named", "@/home", "ann", "@/prefix", "@/xdg",
       "prefix/drive_c/users/ann/AppData/Roaming", "@/prefix/drive_c/users/ann/AppData/Roaming"},
      {"the named prefix with a trailing slash", "@/home", "ann", "@/prefix/", nullptr,
       "prefix/drive_c/users/ann/AppData/Roaming", "@/prefix/drive_c/users/ann/AppData/Roaming"},
      {"the default prefix", "@/home", "ann", nullptr, "@/xdg",
       "home/.wine/drive_c/users/ann/AppData/Roaming",
       "@/home/.wine/drive_c/users/ann/AppData/Roaming"},
      {"an empty prefix is the default one", "@/home", "ann", "", nullptr,
       "home/.wine/drive_c/users/ann/AppData/Roaming",
       "@/home/.wine/drive_c/users/ann/AppData/Roaming"},
      {"a prefix without the user's folder", "@/home", "ann", "@/prefix", "@/xdg/",
       "prefix/drive_c/users/bob/AppData/Roaming", "@/xdg"},
      {"a user folder without AppData", "@/home", "ann", "@/prefix", "@/xdg",
       "prefix/drive_c/users/ann", "@/xdg"},
      {"a user name with letters beyond ASCII", "@/home", "Zo\xC3\xAB", "@/prefix", "@/xdg",
       "prefix/drive_c/users/Zo\xC3\xAB/AppData/Roaming",
       "@/prefix/drive_c/users/Zo\xC3\xAB/AppData/Roaming"},
      {"no user name, and no folder of the account's name", "@/home", nullptr, "@/prefix", "@/xdg",
       "prefix/drive_c/users/not-the-account/AppData/Roaming", "@/xdg"},
      {"no prefix, no XDG folder", "@/home", "ann", nullptr, nullptr, nullptr, "@/home/.config"},
      {"an empty XDG folder", "@/home/", "ann", nullptr, "", nullptr, "@/home/.config"},
      {"a relative XDG folder", "@/home", "ann", nullptr, "xdg", nullptr, "@/home/.config"},
      {"the XDG folder without a home", nullptr, "ann", nullptr, "@/xdg", nullptr, "@/xdg"},
      {"nothing to name", nullptr, "ann", nullptr, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    test::TempFolder folder;
    const std::string root = folder.path().string();
    if (c.existing_folder != nullptr)
      std::filesystem::create_directories(folder.Path(c.existing_folder));
    // This must come before the first Set, or the test's own values would be saved as the old
    // ones.
    const Environment restore;
    Environment::Set("HOME", Expand(c.home, root));
    Environment::Set("USER", Expand(c.user, root));
    Environment::Set("WINEPREFIX", Expand(c.wine_prefix, root));
    Environment::Set("XDG_CONFIG_HOME", Expand(c.config_home, root));
    // Each row has an expected text, so the optional can be read without a check; the empty text
    // means that no folder could be named.
    EXPECT_EQ(AppDataFolder(), *Expand(c.expected, root)) << c.what;
  }
}

// Without $USER, Wine names the user's folder after the account, as the system knows it.
TEST(AppDataFolder, WithoutUserTheAccountsNameAsWineTakesIt) {
  const passwd* account = getpwuid(getuid());
  // getpwuid gives null for a user without an account entry, and the name is read from it below.
  ASSERT_NE(account, nullptr);
  test::TempFolder folder;
  const std::string roaming =
      folder.Path(std::string("prefix/drive_c/users/") + account->pw_name + "/AppData/Roaming");
  std::filesystem::create_directories(roaming);
  const Environment restore;
  Environment::Set("USER", std::nullopt);
  // HOME and XDG_CONFIG_HOME keep the values of the surrounding system. They do not matter,
  // because the Wine folder exists and is preferred.
  Environment::Set("WINEPREFIX", folder.Path("prefix"));
  EXPECT_EQ(AppDataFolder(), roaming);
}

}  // namespace
}  // namespace lintwick::platform
