/*
 * Binds ICU at run time by opening its two shared libraries and filling a table of function
 * pointers. Loaded runs Load on its first call and keeps the outcome, success or failure, for the
 * rest of the program. Load has Find look up each symbol and gives nothing unless both libraries
 * open and every symbol is there, so a non-null result has all its fields set.
 */
#include "platform/posix/icu.h"

#include <dlfcn.h>
#include <unicode/uvernum.h>

#include <optional>

// ICU's headers rename every function after the version (ucol_open is ucol_open_72): the name
// to look up is the renamed one.
#define LINTWICK_ICU_QUOTE(name) #name
// The extra step lets the renaming macro expand before # quotes it; quoting directly would give
// "ucol_open" instead of "ucol_open_72".
#define LINTWICK_ICU_SYMBOL(name) LINTWICK_ICU_QUOTE(name)

namespace lintwick::platform::icu {

namespace {

// The cast takes its type from the field passed in, so the compiler cannot notice a name paired
// with the wrong field.
template <class Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

std::optional<Library> Load() {
  // Never closed: what it hands out (a collator, a converter) lives as long as the program.
  void* common = ::dlopen("libicuuc.so." U_ICU_VERSION_SHORT, RTLD_NOW | RTLD_LOCAL);
  void* i18n = ::dlopen("libicui18n.so." U_ICU_VERSION_SHORT, RTLD_NOW | RTLD_LOCAL);
  if (common == nullptr || i18n == nullptr) return std::nullopt;
  Library loaded{};
  const bool found =
      Find(common, LINTWICK_ICU_SYMBOL(uloc_getDefault), loaded.default_locale) &&
      Find(common, LINTWICK_ICU_SYMBOL(uloc_getLanguage), loaded.language_of) &&
      Find(i18n, LINTWICK_ICU_SYMBOL(ucol_open), loaded.open_collator) &&
      Find(i18n, LINTWICK_ICU_SYMBOL(ucol_close), loaded.close_collator) &&
      Find(i18n, LINTWICK_ICU_SYMBOL(ucol_setStrength), loaded.set_strength) &&
      Find(i18n, LINTWICK_ICU_SYMBOL(ucol_strcollUTF8), loaded.compare_utf8) &&
      Find(common, LINTWICK_ICU_SYMBOL(ucnv_open), loaded.open_converter) &&
      Find(common, LINTWICK_ICU_SYMBOL(ucnv_close), loaded.close_converter) &&
      Find(common, LINTWICK_ICU_SYMBOL(ucnv_setToUCallBack), loaded.set_to_unicode_callback) &&
      Find(common, LINTWICK_ICU_SYMBOL(ucnv_toUChars), loaded.to_unicode) &&
      Find(common, LINTWICK_ICU_SYMBOL(UCNV_TO_U_CALLBACK_STOP), loaded.stop_on_error) &&
      Find(common, LINTWICK_ICU_SYMBOL(u_strToUpper), loaded.string_to_upper) &&
      Find(common, LINTWICK_ICU_SYMBOL(u_strToLower), loaded.string_to_lower) &&
      Find(common, LINTWICK_ICU_SYMBOL(u_toupper), loaded.to_upper) &&
      Find(common, LINTWICK_ICU_SYMBOL(u_tolower), loaded.to_lower);
  if (!found) return std::nullopt;
  return loaded;
}

}  // namespace

const Library* Loaded() {
  static const std::optional<Library> library = Load();
  return library ? &*library : nullptr;
}

}  // namespace lintwick::platform::icu
