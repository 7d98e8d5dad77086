// The regional date and time through strftime with the user's LC_TIME: the locale's date format
// (what %x gives), a blank and its time format (what %X gives). Windows' short dates write the
// year with four digits in the common locales while most POSIX locales write two ("%y"), which
// would drop the century from a project's time stamp; the year is widened to "%Y" and the
// locale's order and separators stay ("18/10/2012 14:20:37" for en_GB).
#include "platform/posix/regional_time.h"

#include <langinfo.h>
#include <locale.h>

#include <ctime>
#include <memory>
#include <string_view>
#include <type_traits>

namespace lintwick::platform {

namespace {

struct LocaleFreer {
  void operator()(locale_t locale) const { freelocale(locale); }
};
using OwnedLocale = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleFreer>;

OwnedLocale OpenTimeLocale(const std::string& name) {
  return OwnedLocale(newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(nullptr)));
}

std::string WithFullYear(std::string_view format) {
  std::string result;
  for (std::size_t i = 0; i < format.size(); ++i) {
    result += format[i];
    if (format[i] == '%' && i + 1 < format.size()) {
      ++i;
      result += format[i] == 'y' ? 'Y' : format[i];
    }
  }
  return result;
}

std::string Format(const std::string& format, const std::tm& time, locale_t locale) {
  char buffer[256];
  const std::size_t length = strftime_l(buffer, sizeof buffer, format.c_str(), &time, locale);
  return std::string(buffer, length);
}

std::string FormatIn(const LocalDateTime& when, locale_t locale) {
  std::tm time{};
  time.tm_year = when.year - 1900;
  time.tm_mon = when.month - 1;
  time.tm_mday = when.day;
  time.tm_hour = when.hour;
  time.tm_min = when.minute;
  time.tm_sec = when.second;
  // Weekday and day of the year, for formats that name them; UTC has no gaps to shift the day.
  std::tm normalised = time;
  timegm(&normalised);
  time.tm_wday = normalised.tm_wday;
  time.tm_yday = normalised.tm_yday;

  std::string text = Format(WithFullYear(nl_langinfo_l(D_FMT, locale)), time, locale);
  if (when.hour != 0 || when.minute != 0 || when.second != 0) {
    text += ' ';
    text += Format(nl_langinfo_l(T_FMT, locale), time, locale);
  }
  return text;
}

}  // namespace

std::optional<std::string> RegionalDateTimeInLocale(const LocalDateTime& when,
                                                    const std::string& locale_name) {
  const OwnedLocale locale = OpenTimeLocale(locale_name);
  if (!locale) return std::nullopt;
  return FormatIn(when, locale.get());
}

std::string RegionalDateTime(const LocalDateTime& when) {
  // Read once, so that every time stamp of a run follows the same settings; a locale named in
  // the environment that is not installed falls back to the C locale, as setlocale's would.
  static const OwnedLocale user_locale = [] {
    OwnedLocale locale = OpenTimeLocale("");
    return locale ? std::move(locale) : OpenTimeLocale("C");
  }();
  return FormatIn(when, user_locale.get());
}

}  // namespace lintwick::platform
