// Locale-aware comparison with case ignored, through an ICU collator of the user's locale at
// secondary strength (accents count, case does not), the stand-in for CompareStringW with
// NORM_IGNORECASE.
#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <memory>

#include "platform/platform.h"
#include "platform/unicode.h"

namespace lintwick::platform {

namespace {

struct CollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};

UCollator* UserCollator() {
  static const std::unique_ptr<UCollator, CollatorCloser> collator = [] {
    // The C and POSIX locales map to en_US_POSIX, whose collation orders by code point and so
    // tells letter cases apart at the primary level; the root collation stands in for them.
    const std::string_view user_locale = uloc_getDefault();
    UErrorCode status = U_ZERO_ERROR;
    UCollator* opened = ucol_open(user_locale.starts_with("en_US_POSIX") ? "" : nullptr, &status);
    if (U_FAILURE(status)) {
      status = U_ZERO_ERROR;
      opened = ucol_open("", &status);
    }
    if (opened != nullptr) ucol_setStrength(opened, UCOL_SECONDARY);
    return std::unique_ptr<UCollator, CollatorCloser>(opened);
  }();
  return collator.get();
}

}  // namespace

int CompareIgnoreCase(std::string_view a, std::string_view b) {
  UCollator* collator = UserCollator();
  if (collator == nullptr) return a.compare(b);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result =
      ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                       static_cast<int32_t>(b.size()), &status);
  if (U_FAILURE(status)) return a.compare(b);
  return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

bool EqualIgnoreCase(std::string_view a, std::string_view b) {
  // Names and values of EPUB and project documents are nearly always ASCII, where the locale's
  // rule is plain ASCII case folding; the collator is only needed beyond that.
  if (IsAscii(a) && IsAscii(b)) return AsciiEqualIgnoreCase(a, b);
  return CompareIgnoreCase(a, b) == 0;
}

}  // namespace lintwick::platform
