/*
 * Tests the locale names from the environment and then from setlocale until one fails, and keeps
 * the first call's answer, so later changes to either go unseen.
 */
#include "platform/posix/plain_locale.h"

#include <clocale>
#include <cstdlib>
#include <string_view>

namespace lintwick::platform {

// "", "C", "POSIX", "C.UTF-8", "en", "en_GB", "en_US.UTF-8", "en_US_POSIX".
bool IsPlainName(const char* value) {
  if (value == nullptr) return true;
  const std::string_view name = value;
  if (name.empty() || name == "POSIX") return true;
  if (name.find('@') != std::string_view::npos) return false;
  // "en_US.UTF-8" is cut at "_" to "en"; a name with neither mark stays whole, as substr takes
  // npos for the rest.
  const std::string_view language = name.substr(0, name.find_first_of("_."));
  return language == "C" || language == "en";
}

bool IsPlainLocale() {
  static const bool plain = [] {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LC_COLLATE", "LC_CTYPE", "LANG"}) {
      if (!IsPlainName(std::getenv(variable))) return false;
    }
    return IsPlainName(std::setlocale(LC_MESSAGES, nullptr)) &&
           IsPlainName(std::setlocale(LC_COLLATE, nullptr)) &&
           IsPlainName(std::setlocale(LC_CTYPE, nullptr));
  }();
  return plain;
}

}  // namespace lintwick::platform
