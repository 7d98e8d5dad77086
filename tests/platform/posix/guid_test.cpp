#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/platform.h"

namespace lintwick::platform {
namespace {

TEST(SystemGuidSource, GivesRandomGuidsInRegistryForm) {
  // Version 4 in the third group, the RFC 4122 variant in the fourth.
  const std::regex form(
      "\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string guid = SystemGuidSource().NewGuid();
    ASSERT_EQ(guid.size(), 38u) << guid;
    ASSERT_TRUE(std::regex_match(guid, form)) << guid;
    ASSERT_TRUE(seen.insert(guid).second) << "repeated " << guid;
  }
}

}  // namespace
}  // namespace lintwick::platform
