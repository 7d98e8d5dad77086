// Locale-aware comparison with case ignored, through an ICU collator of the user's locale at
// secondary strength (accents count, case does not), the stand-in for CompareStringW with
// NORM_IGNORECASE. ASCII texts in a C or English locale are compared without ICU, by the root
// collation's order of the ASCII characters.
#include <memory>

#include "platform/platform.h"
#include "platform/posix/icu.h"
#include "platform/posix/plain_locale.h"
#include "platform/posix/root_order.h"
#include "platform/unicode.h"

namespace lintwick::platform {

namespace {

struct CollatorCloser {
  void operator()(UCollator* collator) const { icu::Loaded()->close_collator(collator); }
};

UCollator* UserCollator() {
  static const std::unique_ptr<UCollator, CollatorCloser> collator([]() -> UCollator* {
    const icu::Library* library = icu::Loaded();
    if (library == nullptr) return nullptr;
    // The C and POSIX locales map to en_US_POSIX, whose collation orders by code point and so
    // tells letter cases apart at the primary level; the root collation stands in for them.
    const std::string_view user_locale = library->default_locale();
    UErrorCode status = U_ZERO_ERROR;
    UCollator* opened =
        library->open_collator(user_locale.starts_with("en_US_POSIX") ? "" : nullptr, &status);
    if (U_FAILURE(status)) {
      status = U_ZERO_ERROR;
      opened = library->open_collator("", &status);
    }
    if (opened != nullptr) library->set_strength(opened, UCOL_SECONDARY);
    return opened;
  }());
  return collator.get();
}

}  // namespace

int CompareIgnoreCase(std::string_view a, std::string_view b) {
  if (IsPlainLocale() && IsAscii(a) && IsAscii(b)) return CompareAsciiByRootOrder(a, b);
  UCollator* collator = UserCollator();
  // Without a collator, code point order.
  const auto fallback = [&] { return a < b ? -1 : (a == b ? 0 : 1); };
  if (collator == nullptr) return fallback();
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result =
      icu::Loaded()->compare_utf8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                  static_cast<int32_t>(b.size()), &status);
  if (U_FAILURE(status)) return fallback();
  return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

bool EqualIgnoreCase(std::string_view a, std::string_view b) {
  // Names and values of EPUB and project documents are nearly always ASCII, where the locale's
  // rule is plain ASCII case folding; the collator is only needed beyond that.
  if (IsAscii(a) && IsAscii(b)) return AsciiEqualIgnoreCase(a, b);
  return CompareIgnoreCase(a, b) == 0;
}

}  // namespace lintwick::platform
