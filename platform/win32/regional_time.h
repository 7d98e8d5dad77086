// The regional date and time in the conventions of a given locale, so that tests can pin the
// locale that RegionalDateTime takes from the user's settings.
#pragma once

#include <string>

#include "platform/platform.h"

namespace lintwick::platform {

// RegionalDateTime in the formats of the locale `lcid` (a Windows locale identifier).
std::string RegionalDateTimeInLocale(const LocalDateTime& when, unsigned long lcid);

}  // namespace lintwick::platform
