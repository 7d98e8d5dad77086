// The root collation of ICU and CLDR at secondary strength, for ASCII texts: what ICU's collator
// does with them in a C or English locale, without ICU.
#pragma once

#include <string_view>

namespace lintwick::platform {

// -1, 0 or 1 as `a` sorts before, with or after `b`; both must be ASCII. Letter case does not
// count, the controls the collation ignores are passed over, and of two texts equal as far as
// the shorter goes, the shorter comes first.
int CompareAsciiByRootOrder(std::string_view a, std::string_view b);

}  // namespace lintwick::platform
