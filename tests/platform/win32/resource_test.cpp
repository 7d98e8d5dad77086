// The built-in template as the program's RCDATA resource "TPL".
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "project/builtin_template.h"
#include "tests/support/temp_folder.h"

namespace lintwick::platform {
namespace {

TEST(Win32Resource, TheTemplateIsTheResourceTpl) {
  const std::string_view resource = ProgramResource("TPL");
  ASSERT_FALSE(resource.empty());
  EXPECT_EQ(resource, test::ReadFile(LINTWICK_TEMPLATE_ARCHIVE));
  // Compares addresses, not text: the built-in template is the resource's own memory, not a copy
  // of it.
  EXPECT_EQ(project::BuiltinTemplate().data(), resource.data());
  // The signature of a ZIP local file header, with which the archive begins.
  EXPECT_EQ(resource.substr(0, 4), "PK\x03\x04");
}

TEST(Win32Resource, AMissingResourceIsEmpty) {
  EXPECT_TRUE(ProgramResource("NO SUCH RESOURCE").empty());
}

}  // namespace
}  // namespace lintwick::platform
