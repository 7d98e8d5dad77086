// Whether the user's locale, as the environment gives it, is one whose text rules need no ICU.
#pragma once

namespace lintwick::platform {

// Yes when every locale the environment names (LC_ALL, LC_MESSAGES, LC_COLLATE, LC_CTYPE, LANG,
// and the program's own setting) is unset, C, POSIX or English, with any code set and no
// modifier. Whichever of them ICU takes as the user's locale then collates by the root rules
// and maps the case of ASCII letters to ASCII letters. Read once.
bool IsPlainLocale();

// Whether one locale name, or none (nullptr or ""), is such a locale.
bool IsPlainName(const char* value);

}  // namespace lintwick::platform
