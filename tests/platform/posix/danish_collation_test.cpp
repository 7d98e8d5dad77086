// A Danish user: a locale whose collation orders even ASCII texts its own way, so comparison goes
// through ICU's collator for it. A program of its own, since the locale is read once.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform.h"
#include "platform/posix/plain_locale.h"

namespace lintwick::platform {
namespace {

TEST(DanishCollation, AsciiTextsGoThroughTheLocalesCollator) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LC_COLLATE", "LC_CTYPE"}) {
    ::unsetenv(variable);
  }
  ::setenv("LANG", "da_DK.UTF-8", 1);
  ASSERT_FALSE(IsPlainLocale());
  // Danish sorts "aa" as "å", after "z"; the root collation puts it first.
  EXPECT_GT(CompareIgnoreCase("aa", "z"), 0);
  EXPECT_LT(CompareIgnoreCase("ab", "z"), 0);
  EXPECT_EQ(CompareIgnoreCase("Chapter.xhtml", "chapter.XHTML"), 0);
}

}  // namespace
}  // namespace lintwick::platform
