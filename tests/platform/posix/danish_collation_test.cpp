// A Danish user: a locale whose collation orders even ASCII texts its own way, so comparison goes
// through ICU's collator for it. The locale is read once, so each environment is tried in a
// process of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/plain_locale.h"

namespace lintwick::platform {
namespace {

// Exits with 0 when the texts compare as Danish has them: "aa" is "å", after "z", where the
// root collation puts it first.
[[noreturn]] void CompareAsADanishUser(
    const std::vector<std::pair<const char*, const char*>>& env) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LC_COLLATE", "LC_CTYPE", "LANG"}) {
    ::unsetenv(variable);
  }
  for (const auto& [variable, value] : env) ::setenv(variable, value, 1);
  const bool danish = !IsPlainLocale() && CompareIgnoreCase("aa", "z") > 0 &&
                      CompareIgnoreCase("ab", "z") < 0 &&
                      CompareIgnoreCase("Chapter.xhtml", "chapter.XHTML") == 0;
  std::exit(danish ? 0 : 1);
}

TEST(DanishCollation, AsciiTextsGoThroughTheLocalesCollator) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // ICU takes the user's locale from LC_MESSAGES before LANG: an English LANG does not make a
  // Danish LC_MESSAGES plain.
  EXPECT_EXIT(CompareAsADanishUser({{"LANG", "da_DK.UTF-8"}}), ::testing::ExitedWithCode(0), "")
      << "LANG=da_DK.UTF-8";
  EXPECT_EXIT(CompareAsADanishUser({{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "da_DK.UTF-8"}}),
              ::testing::ExitedWithCode(0), "")
      << "LANG=en_US.UTF-8 LC_MESSAGES=da_DK.UTF-8";
}

}  // namespace
}  // namespace lintwick::platform
