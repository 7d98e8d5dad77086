// The regional date and time in the conventions of a named locale, so that tests can pin the
// locale that RegionalDateTime takes from the environment.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace lintwick::platform {

// RegionalDateTime in the LC_TIME conventions of `locale_name`; "" names the user's locale as
// the environment gives it (LC_ALL, LC_TIME, LANG). Nothing when no such locale is installed.
std::optional<std::string> RegionalDateTimeInLocale(const LocalDateTime& when,
                                                    const std::string& locale_name);

}  // namespace lintwick::platform
