// ICU, loaded when it is first needed instead of when the program starts. Loading and starting
// it costs more than converting a typical book; in an English or C locale, with names and
// documents in ASCII and Windows-1252, a conversion needs none of it.
#pragma once

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

namespace lintwick::platform::icu {

// The ICU calls this layer makes, from the ICU of the headers the program was built with.
struct Library {
  decltype(&::uloc_getDefault) default_locale;
  decltype(&::uloc_getLanguage) language_of;
  decltype(&::ucol_open) open_collator;
  decltype(&::ucol_close) close_collator;
  decltype(&::ucol_setStrength) set_strength;
  decltype(&::ucol_strcollUTF8) compare_utf8;
  decltype(&::ucnv_open) open_converter;
  decltype(&::ucnv_close) close_converter;
  decltype(&::ucnv_setToUCallBack) set_to_unicode_callback;
  decltype(&::ucnv_toUChars) to_unicode;
  UConverterToUCallback stop_on_error;
  decltype(&::u_strToUpper) string_to_upper;
  decltype(&::u_strToLower) string_to_lower;
  decltype(&::u_toupper) to_upper;
  decltype(&::u_tolower) to_lower;
};

// ICU, loaded on the first call; nullptr when its libraries cannot be loaded, and then callers
// fall back to code point order and ASCII rules.
const Library* Loaded();

}  // namespace lintwick::platform::icu
